#!/usr/bin/env bash
# Every translation catalog of po/ translates every text that the sources
# mark for translation, and keeps the text's placeholders (%s, %d, ...) and
# the keys after a tab as they are.
#   check_catalogs.sh SOURCE_DIR WORK_DIR LANG...
set -uo pipefail
source_dir="$1"
work="$2"
shift 2
mkdir -p "$work"
failed=0
fail() {
    echo "$*" >&2
    failed=1
}

# The texts of the sources: what N_, BDS_TEXT, Tr and the toolkit's marks hold.
pot="$work/texts.pot"
(cd "$source_dir" && find src -name '*.cpp' -o -name '*.h' | LC_ALL=C sort) > "$work/files"
if ! (cd "$source_dir" && xgettext --c++ --from-code=UTF-8 --keyword=N_ --keyword=BDS_TEXT --keyword=Tr --keyword=_ \
        --keyword=wxTRANSLATE --keyword=wxPLURAL:1,2 --files-from="$work/files" -o "$pot" 2> "$work/xgettext.log"); then
    cat "$work/xgettext.log" >&2
    exit 1
fi
[ -s "$pot" ] || { echo "no text of the sources is marked for translation" >&2; exit 1; }

# Prints one placeholder or key a line, sorted: the printf directives and
# what follows a tab. A numbered placeholder (%2$s, where a language orders
# the values differently) counts as the plain one.
marks() {
    printf '%s' "$1" | grep -oE '%([0-9]+\$)?[-+ #0-9.]*(l|ll|z|h)?[a-zA-Z%]' | sed -E 's/^%[0-9]+\$/%/' | LC_ALL=C sort
    case "$1" in *$'\t'*) printf 'key %s\n' "${1#*$'\t'}" ;; esac
}
export -f marks

for lang in "$@"; do
    po="$source_dir/po/$lang.po"
    if [ ! -f "$po" ]; then
        fail "$lang: no catalog $po"
        continue
    fi
    # msgcmp: every text of the sources has a translation (neither missing,
    # nor empty, nor fuzzy) in the catalog.
    if ! msgcmp "$po" "$pot" > "$work/$lang.msgcmp" 2>&1; then
        fail "$lang: texts without a translation:
$(grep -A1 'this message' "$work/$lang.msgcmp" | grep -v '^--' | head -40)"
    fi
    # Placeholders and keys, entry by entry.
    if ! msgexec -i "$po" bash -c '
            [ -z "$MSGEXEC_MSGID" ] && exit 0
            translation="$(cat)"
            [ -z "$translation" ] && exit 0
            if [ "$(marks "$MSGEXEC_MSGID")" != "$(marks "$translation")" ]; then
                printf "%s: \"%s\" -> \"%s\" changes its placeholders or keys\n" "$MSGEXEC_LOCATION" \
                    "$MSGEXEC_MSGID" "$translation" >&2
                exit 1
            fi' 2> "$work/$lang.marks"; then
        fail "$lang: $(cat "$work/$lang.marks")"
    fi
done
exit "$failed"
