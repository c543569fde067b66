#include "canvas/Clipboard.h"

#include <cstring>
#include <limits>
#include <new>

#include <wx/clipbrd.h>
#include <wx/dataobj.h>

#include "io/ClipboardPayload.h"
#include "model/Map.h"
#include "ui/Globals.h"

namespace clipboard {

namespace {

// The longest payload any map area can have (10000 x 10000 cells); an item
// announcing more is not ours to read.
constexpr std::size_t kLargestPayload =
    io::kClipboardHeaderSize + io::kClipboardCellSize * static_cast<std::size_t>(Map::kMaxSize) * Map::kMaxSize +
    io::kClipboardPadding;

// A custom data object that keeps what it receives in a vector and refuses
// an item it cannot hold, instead of letting a failed allocation end the
// program.
class MapPartData : public wxDataObjectSimple {
public:
    MapPartData() : wxDataObjectSimple(wxDataFormat(g_clipboardstring)) {}
    explicit MapPartData(const std::vector<std::uint8_t>& bytes)
        : wxDataObjectSimple(wxDataFormat(g_clipboardstring)), m_bytes(bytes) {}

    size_t GetDataSize() const override { return m_bytes.size(); }
    bool GetDataHere(void* buf) const override {
        if (!m_bytes.empty()) std::memcpy(buf, m_bytes.data(), m_bytes.size());
        return true;
    }
    bool SetData(size_t len, const void* buf) override {
        m_bytes.clear();
        m_refused = false;
        if (len > kLargestPayload) {
            m_refused = true;
            return false;
        }
        try {
            const auto* begin = static_cast<const std::uint8_t*>(buf);
            m_bytes.assign(begin, begin + len);
        } catch (const std::bad_alloc&) {
            m_refused = true;
            m_bytes.clear();
            return false;
        }
        return true;
    }

    // GTK hands over the size and the data of a format in separate calls.
    size_t GetDataSize(const wxDataFormat&) const override { return GetDataSize(); }
    bool GetDataHere(const wxDataFormat&, void* buf) const override { return GetDataHere(buf); }
    bool SetData(const wxDataFormat&, size_t len, const void* buf) override { return SetData(len, buf); }

    bool Refused() const { return m_refused; }
    std::vector<std::uint8_t>& Bytes() { return m_bytes; }

private:
    std::vector<std::uint8_t> m_bytes;
    bool m_refused = false;
};

}  // namespace

bool PutMapPart(const std::vector<std::uint8_t>& bytes) {
    if (!wxTheClipboard->Open()) return false;
    // The clipboard takes ownership of the data object.
    const bool stored = wxTheClipboard->SetData(new MapPartData(bytes));
    if (stored) wxTheClipboard->Flush();
    wxTheClipboard->Close();
    return stored;
}

bool OffersMapPart() {
    if (!wxTheClipboard->Open()) return false;
    const bool offered = wxTheClipboard->IsSupported(wxDataFormat(g_clipboardstring));
    wxTheClipboard->Close();
    return offered;
}

bool GetMapPart(std::vector<std::uint8_t>& bytes) {
    bytes.clear();
    if (!wxTheClipboard->Open()) return false;
    MapPartData data;
    bool read = false;
    if (wxTheClipboard->IsSupported(wxDataFormat(g_clipboardstring))) {
        read = wxTheClipboard->GetData(data) && !data.Refused();
    }
    wxTheClipboard->Close();
    if (read) bytes.swap(data.Bytes());
    return read;
}

}  // namespace clipboard
