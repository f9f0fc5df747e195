// Growable zero-terminated text buffers.
#include "core/tbuf.hpp"

#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "core/mem.hpp"

namespace {

// The three fields every buffer kind shares, in the same order.
struct TEXTBUF_ANY {
    // tbuf_Resize reads both buffer kinds through this view, so TEXTBUF_Z and TEXTBUF_W must keep
    // these fields in this order.
    void* data;
    size_t length;
    size_t capacity;
};

template <typename Ch>
size_t textLength(const Ch* s) {
    size_t n = 0;
    if (s)
        while (s[n]) ++n;
    return n;
}

// One character of the other width, converted.
inline char convertChar(char32_t c, char) { return tbuf_WideToByte(c); }
inline char32_t convertChar(char c, char32_t) { return tbuf_ByteToWide(c); }
// The unnamed second argument only carries the destination type; equal widths match this template
// exactly and copy unchanged.
template <typename Ch>
Ch convertChar(Ch c, Ch) {
    return c;
}

template <typename Buf>
using CharOf = std::remove_pointer_t<decltype(Buf::data)>;

template <typename Buf>
void setLen(Buf* b, size_t n) {
    // Length 0 releases the block and resets all fields, whereas clear keeps the block for reuse.
    if (n == 0) {
        std::free(b->data);
        *b = Buf{};
    } else if (n != b->length || !b->data) {
        tbuf_Resize(b, n, sizeof(CharOf<Buf>), false);
    }
}

// Assign: a null or empty text frees the buffer; contents are not kept.
template <typename Buf, typename Src>
void assign(Buf* b, const Src* text) {
    size_t n = textLength(text);
    if (n == 0) {
        setLen(b, 0);
        return;
    }
    // The resize may free the old block before the loop reads, so text must not point into b.
    if (n != b->length || !b->data) tbuf_Resize(b, n, sizeof(CharOf<Buf>), false);
    for (size_t i = 0; i < n; ++i) b->data[i] = convertChar(text[i], CharOf<Buf>{});
    b->data[n] = 0;
}

// Append: a null or empty text changes nothing.
template <typename Buf, typename Src>
void append(Buf* b, const Src* text) {
    size_t n = textLength(text);
    if (n == 0) return;
    // Saved first because tbuf_Resize overwrites length; the new characters start here, over the
    // old terminator.
    size_t old = b->length;
    tbuf_Resize(b, mem_SizeCalc(1, old, n), sizeof(CharOf<Buf>), true);
    for (size_t i = 0; i < n; ++i) b->data[old + i] = convertChar(text[i], CharOf<Buf>{});
    b->data[old + n] = 0;
}

template <typename Buf>
void assignChar(Buf* b, CharOf<Buf> c) {
    if (b->length != 1 || !b->data) tbuf_Resize(b, 1, sizeof(CharOf<Buf>), false);
    b->data[0] = c;
    b->data[1] = 0;
}

template <typename Buf>
void appendChar(Buf* b, CharOf<Buf> c) {
    size_t old = b->length;
    tbuf_Resize(b, mem_SizeCalc(1, old, 1), sizeof(CharOf<Buf>), true);
    b->data[old] = c;
    b->data[old + 1] = 0;
}

template <typename Buf>
void clear(Buf* b) {
    b->length = 0;
    if (b->data) b->data[0] = 0;
}

}  // namespace

// Sets the length and reallocates only when needed. It writes neither characters nor a terminator,
// so the assign and append helpers store both afterwards.
void tbuf_Resize(void* buffer, size_t n, size_t width, bool keep) {
    auto* b = static_cast<TEXTBUF_ANY*>(buffer);
    // the smallest multiple of 16 not below n
    size_t rounded = mem_SizeCalc(mem_SizeCalc(n, 1, 15) / 16, 16);
    // Shrinking waits until the rounded size is more than an eighth below capacity: with capacity
    // 128 the limit is 112, so n = 112 keeps the block and n = 96 reallocates.
    bool reallocate = !b->data || n > b->capacity || rounded < b->capacity - b->capacity / 8;
    if (reallocate) {
        // The last argument adds room for the terminator: 16 wide characters take 16 * 4 + 4 = 68
        // bytes.
        size_t bytes = mem_SizeCalc(rounded, width, width);
        size_t capacity = rounded;
        void* p;
        if (keep) {
            p = std::realloc(b->data, bytes);
            if (!p) {
                // A failed realloc leaves the old block intact, so a retry without the rounding is
                // possible; for n = 17 the capacity is then 17, not 32.
                p = mem_Realloc(b->data, mem_SizeCalc(n, width, width));
                capacity = n;
            }
        } else {
            // Contents are not needed, so freeing first avoids holding two blocks at once.
            std::free(b->data);
            b->data = nullptr;
            p = std::malloc(bytes);
            if (!p) {
                p = mem_Alloc(mem_SizeCalc(n, width, width));
                capacity = n;
            }
        }
        b->data = p;
        b->capacity = capacity;
    }
    b->length = n;
}

// Overwrites the fields without freeing, so b must not own a block yet.
void tbuf_ZInit(TEXTBUF_Z* b) { *b = TEXTBUF_Z{}; }
void tbuf_ZSetLen(TEXTBUF_Z* b, size_t n) { setLen(b, n); }
void tbuf_ZClear(TEXTBUF_Z* b) { clear(b); }
void tbuf_ZAssign(TEXTBUF_Z* b, const char* text) { assign(b, text); }
void tbuf_ZAssignW(TEXTBUF_Z* b, const char32_t* text) { assign(b, text); }
// A zero c still counts as a character and gives length 1, unlike the text versions, which stop at
// the first zero.
void tbuf_ZAssignChar(TEXTBUF_Z* b, char c) { assignChar(b, c); }
void tbuf_ZAppend(TEXTBUF_Z* b, const char* text) { append(b, text); }
void tbuf_ZAppendW(TEXTBUF_Z* b, const char32_t* text) { append(b, text); }
void tbuf_ZAppendChar(TEXTBUF_Z* b, char c) { appendChar(b, c); }

void tbuf_WInit(TEXTBUF_W* b) { *b = TEXTBUF_W{}; }
void tbuf_WSetLen(TEXTBUF_W* b, size_t n) { setLen(b, n); }
void tbuf_WClear(TEXTBUF_W* b) { clear(b); }
void tbuf_WAssign(TEXTBUF_W* b, const char32_t* text) { assign(b, text); }
void tbuf_WAssignZ(TEXTBUF_W* b, const char* text) { assign(b, text); }
void tbuf_WAssignChar(TEXTBUF_W* b, char32_t c) { assignChar(b, c); }
void tbuf_WAppend(TEXTBUF_W* b, const char32_t* text) { append(b, text); }
void tbuf_WAppendZ(TEXTBUF_W* b, const char* text) { append(b, text); }
void tbuf_WAppendChar(TEXTBUF_W* b, char32_t c) { appendChar(b, c); }

// The view carries its size, so embedded zero bytes are converted too; byte 0xE9 becomes 233.
std::u32string tbuf_Widen(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (char c : text) out += tbuf_ByteToWide(c);
    return out;
}

std::string tbuf_Narrow(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    // One byte per character, so the length is unchanged; U+20AC becomes "?".
    for (char32_t c : text) out += tbuf_WideToByte(c);
    return out;
}
