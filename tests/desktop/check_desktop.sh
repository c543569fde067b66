#!/usr/bin/env bash
# check_desktop.sh CHECK: one check of the installed desktop integration.
# Environment: BUILD_DIR (the configured build), SOURCE_DIR (the project's
# sources), WORK (a scratch folder of
# these checks), APP_ID, SAMPLES (sample maps), MIME_TYPE_OF (the helper).
# The install check installs into $WORK/root with the prefix /usr; the other
# checks look there.
set -euo pipefail

ROOT="$WORK/root"
SHARE="$ROOT/usr/share"
MIME_TYPES=(application/x-brigadon-map application/x-brigadon-bd1-map
            application/x-brigadon-bd2-map application/x-brigadon-bdds-map)

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Width and height of a PNG file from its header, as "W H".
png_size() {
    local sig
    sig="$(od -An -tx1 -N8 "$1" | tr -d ' \n')"
    [ "$sig" = "89504e470d0a1a0a" ] || fail "$1 is not a PNG file"
    od -An -tu1 -j16 -N8 "$1" |
        awk '{ printf "%d %d\n", (($1*256+$2)*256+$3)*256+$4, (($5*256+$6)*256+$7)*256+$8 }'
}

# The value of KEY in the first group of a desktop-entry style file.
entry_value() {
    sed -n "s/^$2=//p" "$1" | head -n 1
}

check_install() {
    rm -rf "$WORK"
    mkdir -p "$WORK"
    DESTDIR="$ROOT" cmake --install "$BUILD_DIR" --prefix /usr > "$WORK/install.log"
    for f in usr/bin/bdsmapeditor usr/bin/bdsmap \
             "usr/share/applications/$APP_ID.desktop" "usr/share/metainfo/$APP_ID.metainfo.xml" \
             "usr/share/mime/packages/$APP_ID.xml" usr/share/thumbnailers/bdsmap.thumbnailer \
             usr/share/man/man1/bdsmap.1.gz usr/share/man/man1/bdsmapeditor.1.gz; do
        [ -f "$ROOT/$f" ] || fail "not installed: /$f"
    done
    # nothing outside the prefix
    [ "$(ls "$ROOT")" = "usr" ] || fail "files installed outside /usr: $(ls "$ROOT")"
}

check_launcher() {
    local desktop="$SHARE/applications/$APP_ID.desktop"
    # no error, warning or hint (two main categories put the launcher in
    # two menus)
    local report
    report="$(desktop-file-validate "$desktop" 2>&1)" || fail "desktop-file-validate: $report"
    [ -z "$report" ] || fail "desktop-file-validate: $report"
    [ "$(entry_value "$desktop" Exec)" = "bdsmapeditor %f" ] || fail "Exec is not 'bdsmapeditor %f'"
    [ "$(entry_value "$desktop" Icon)" = "$APP_ID" ] || fail "Icon is not $APP_ID"
    [ "$(entry_value "$desktop" StartupWMClass)" = "$APP_ID" ] || fail "StartupWMClass is not $APP_ID"
    [ -x "$ROOT/usr/bin/$(entry_value "$desktop" TryExec)" ] || fail "TryExec names no installed program"
    local types
    types="$(entry_value "$desktop" MimeType)"
    for t in "${MIME_TYPES[@]}"; do
        case ";$types" in *";$t;"*) ;; *) fail "the launcher does not open $t" ;; esac
    done
}

check_metainfo() {
    local metainfo="$SHARE/metainfo/$APP_ID.metainfo.xml"
    appstreamcli validate --no-net --no-color "$metainfo"
    grep -q "<launchable type=\"desktop-id\">$APP_ID.desktop</launchable>" "$metainfo" ||
        fail "the metainfo does not launch $APP_ID.desktop"
    [ -f "$SHARE/applications/$APP_ID.desktop" ] || fail "the launchable is not installed"
}

check_mime() {
    local xml="$SHARE/mime/packages/$APP_ID.xml"
    xmllint --noout "$xml"
    local log
    log="$(update-mime-database "$SHARE/mime" 2>&1)"
    if grep -qiE "warn|error|unknown|invalid" <<< "$log"; then
        fail "update-mime-database: $log"
    fi
    local files="$WORK/mimefiles"
    rm -rf "$files"
    mkdir -p "$files"
    # the legacy formats hold 30 x 20 cells; terrain.bds is 32 x 20
    local native="$SAMPLES/terrain.bds"
    for ext in bdm bd2 bdd; do
        "$ROOT/usr/bin/bdsmap" convert --force "$native" "$files/legacy.$ext" 2> /dev/null
    done
    : > "$files/empty"
    # Only the installed database counts: no home folder, no system folders.
    local -a guess=(env XDG_DATA_HOME="$WORK/nohome" XDG_DATA_DIRS="$SHARE" "$MIME_TYPE_OF")
    while read -r file name want; do
        got="$("${guess[@]}" "$file" "$name")"
        [ "$got" = "$want" ] || fail "$file as $name: $got, expected $want"
    done <<EOF
$native              map.dat      application/x-brigadon-map
$native              map          application/x-brigadon-map
$files/legacy.bdm    old.dat      application/x-brigadon-bd1-map
$files/legacy.bd2    old.txt      application/x-brigadon-bd2-map
$files/legacy.bdd    old          application/x-brigadon-bdds-map
$files/empty         MAP.BDS      application/x-brigadon-map
$files/empty         Map.Bd2      application/x-brigadon-bd2-map
EOF
    for t in "${MIME_TYPES[@]}"; do
        [ -f "$SHARE/mime/${t%%/*}/${t#*/}.xml" ] || fail "update-mime-database made no entry for $t"
    done
}

check_icons() {
    for size in 16 32 48 64 128 256; do
        for icon in "apps/$APP_ID.png" "mimetypes/application-x-brigadon-map.png"; do
            local file="$SHARE/icons/hicolor/${size}x${size}/$icon"
            [ -f "$file" ] || fail "missing icon $file"
            [ "$(png_size "$file")" = "$size $size" ] || fail "$file is $(png_size "$file"), not $size x $size"
        done
    done
    grep -q '<icon name="application-x-brigadon-map"/>' "$SHARE/mime/packages/$APP_ID.xml" ||
        fail "the file types do not name the map icon"
}

# Runs the installed thumbnailer entry as a file manager would, with the
# programs taken from the install root.
run_thumbnailer() {
    local entry="$SHARE/thumbnailers/bdsmap.thumbnailer"
    local -a words
    read -r -a words <<< "$(entry_value "$entry" Exec)"
    local -a command=()
    for word in "${words[@]}"; do
        case "$word" in
            %s) command+=("$1") ;;
            %i) command+=("$2") ;;
            %o) command+=("$3") ;;
            *) command+=("$word") ;;
        esac
    done
    "$ROOT${command[0]}" "${command[@]:1}"
}

check_thumbnailer() {
    local entry="$SHARE/thumbnailers/bdsmap.thumbnailer"
    local tryexec
    tryexec="$(entry_value "$entry" TryExec)"
    [ -x "$ROOT$tryexec" ] || fail "TryExec $tryexec is not installed"
    for t in "${MIME_TYPES[@]}"; do
        grep -q "^MimeType=.*$t;" "$entry" || fail "the thumbnailer does not cover $t"
    done
    local out="$WORK/thumbs"
    rm -rf "$out"
    mkdir -p "$out"
    # coasts.bds is 32 x 19 cells, 512 x 304 pixels: sampled down to 128 x 76;
    # at 1024 it is enlarged by 2.
    run_thumbnailer 128 "$SAMPLES/coasts.bds" "$out/small.png"
    [ "$(png_size "$out/small.png")" = "128 76" ] || fail "thumbnail at 128 is $(png_size "$out/small.png")"
    run_thumbnailer 1024 "$SAMPLES/coasts.bds" "$out/large.png"
    [ "$(png_size "$out/large.png")" = "1024 608" ] || fail "thumbnail at 1024 is $(png_size "$out/large.png")"
    # a damaged map: exit status 1, nothing written
    head -c 200 "$SAMPLES/coasts.bds" > "$out/damaged.bds"
    local status=0
    run_thumbnailer 128 "$out/damaged.bds" "$out/damaged.png" 2> "$out/damaged.err" || status=$?
    [ "$status" = 1 ] || fail "a damaged map gives exit status $status"
    [ ! -e "$out/damaged.png" ] || fail "a damaged map wrote a thumbnail"
    [ -s "$out/damaged.err" ] || fail "a damaged map gives no message"
}

check_manpages() {
    for page in bdsmap bdsmapeditor; do
        local file="$SHARE/man/man1/$page.1.gz"
        local warnings
        warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$file" 2>&1 > /dev/null)"
        [ -z "$warnings" ] || fail "$page.1: $warnings"
        zcat "$file" | grep -q "^\.SH NAME" || fail "$page.1 has no NAME section"
    done
    check_page_against_help
}

# The words of a synopsis line: brackets and bars are separators.
synopsis_words() {
    tr '[]|' '   ' <<< "$1" | xargs -n 1
}

# The bdsmap page against bdsmap --help, both as installed: every command of
# --help has a synopsis line in the page, which names exactly the command's
# options and its arguments; every value an option accepts (a format, a
# range, a default) appears in the page.
check_page_against_help() {
    local bdsmap="$ROOT/usr/bin/bdsmap"
    local page synopsis
    page="$(LC_ALL=C MANWIDTH=250 man -l "$SHARE/man/man1/bdsmap.1.gz" 2> /dev/null)"
    synopsis="$(sed -n '/^SYNOPSIS/,/^[A-Z]/p' <<< "$page")"
    grep -q -- "--help" <<< "$page" || fail "bdsmap.1 does not describe --help"
    local -a commands
    mapfile -t commands < <("$bdsmap" --help | awk '/^Subcommands:/ { f = 1; next } f && /^  [a-z]/ { print $1 }')
    [ "${#commands[@]}" -gt 0 ] || fail "bdsmap --help lists no commands"
    local paged
    for paged in $(sed -n 's/^ *bdsmap \([a-z][a-z-]*\).*/\1/p' <<< "$synopsis"); do
        case " ${commands[*]} " in *" $paged "*) ;; *) fail "bdsmap.1 shows a command bdsmap does not have: $paged" ;; esac
    done
    local command
    for command in "${commands[@]}"; do
        local help line
        help="$("$bdsmap" "$command" --help)"
        line="$(grep -E "^ +bdsmap $command( |$)" <<< "$synopsis")" ||
            fail "bdsmap.1 has no synopsis for bdsmap $command"
        local -a words options arguments
        mapfile -t words < <(synopsis_words "$line")
        # the options of --help, but for -h and --help themselves
        mapfile -t options < <(awk '/^Options:/ { f = 1; next } f && /^  -/ { print $1 }' <<< "$help" |
            tr ',' '\n' | grep -vxE -- '-h|--help')
        mapfile -t arguments < <(sed -n 's/^Usage: bdsmap [a-z-]* \[OPTIONS\] //p' <<< "$help" | xargs -n 1)
        local want
        for want in "${options[@]}" "${arguments[@]}"; do
            printf '%s\n' "${words[@]}" | grep -qxF -- "$want" ||
                fail "bdsmap.1: the synopsis of $command lacks $want: $line"
        done
        local word
        for word in "${words[@]}"; do
            case "$word" in
                -*) printf '%s\n' "${options[@]}" | grep -qxF -- "$word" ||
                        fail "bdsmap.1: bdsmap $command has no option $word" ;;
            esac
        done
        local value
        for value in $(grep -oE '\{[^}]*\}|\[[0-9]+ - [0-9]+\]|default [0-9]+' <<< "$help" | tr -d '{}[]' |
                       tr ',' ' ' | sed 's/default//; s/ - / /'); do
            grep -qw -- "$value" <<< "$page" || fail "bdsmap.1 does not name $value ($command --help)"
        done
    done
}

check_package() {
    local dir="$WORK-package"
    rm -rf "$dir"
    mkdir -p "$dir"
    (cd "$dir" && cpack -G DEB --config "$BUILD_DIR/CPackConfig.cmake" > cpack.log 2>&1) ||
        fail "cpack: $(tail -n 20 "$dir/cpack.log")"
    local deb
    deb="$(ls "$dir"/bdsmapeditor_*.deb)"
    local depends
    depends="$(dpkg-deb -f "$deb" Depends)"
    for lib in libc6 libstdc++6 libpng16-16 libwxgtk3.2 adwaita-icon-theme; do
        grep -q "$lib" <<< "$depends" || fail "the package does not depend on $lib: $depends"
    done
    local contents
    contents="$(dpkg-deb -c "$deb")"
    for f in usr/bin/bdsmapeditor usr/bin/bdsmap usr/share/thumbnailers/bdsmap.thumbnailer \
             "usr/share/applications/$APP_ID.desktop" "usr/share/icons/hicolor/256x256/apps/$APP_ID.png"; do
        grep -q " \./$f\$" <<< "$contents" || fail "the package lacks /$f"
    done
    # The long description exactly as desktop/Packaging.cmake writes it
    # (its pieces, one line each), every character kept.
    local want got
    want="$(sed -n '/CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION$/,/)$/p' "$SOURCE_DIR/desktop/Packaging.cmake" |
        grep -o '"[^"]*"' | sed 's/^"//; s/"$//; s/\\n$//')"
    got="$(dpkg-deb -f "$deb" Description | tail -n +2 | sed 's/^ //')"
    [ -n "$want" ] || fail "no description found in desktop/Packaging.cmake"
    [ "$got" = "$want" ] || fail "the package description is
$got
instead of
$want"
    # lintian: no errors (warnings are allowed), and the binaries hardened
    # as the distribution's own
    # One web site for the package and the metainfo.
    local homepage
    homepage="$(dpkg-deb -f "$deb" Homepage)"
    # grep reads to the end (no -q): tar must not die of a closed pipe.
    dpkg-deb --fsys-tarfile "$deb" | tar -xO "./usr/share/metainfo/$APP_ID.metainfo.xml" |
        grep -F "<url type=\"homepage\">$homepage</url>" > /dev/null ||
        fail "the metainfo's homepage is not the package's ($homepage)"
    # lintian leaves files in its temporary folder: it gets one of its own,
    # removed afterwards.
    local report lintian_tmp
    lintian_tmp="$(mktemp -d "$dir/lintian-tmp.XXXXXX")"
    report="$(TMPDIR="$lintian_tmp" lintian --display-info --tag-display-limit 0 "$deb" 2>&1 || true)"
    rm -rf "$lintian_tmp"
    if grep -q "^E:" <<< "$report"; then
        fail "lintian: $(grep "^E:" <<< "$report")"
    fi
    if grep -E "hardening-no-(fortify-functions|bindnow|relro|pie|stackprotector)" <<< "$report"; then
        fail "lintian: the binaries lack hardening"
    fi
}

case "${1:-}" in
    install | launcher | metainfo | mime | icons | thumbnailer | manpages | package) "check_$1" ;;
    *) fail "usage: check_desktop.sh install|launcher|metainfo|mime|icons|thumbnailer|manpages|package" ;;
esac
