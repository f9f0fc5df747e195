// Growable zero-terminated text buffers.
#include "core/tbuf.hpp"

#include <cstdlib>
#include <cstring>

#include "core/mem.hpp"

namespace {

// The three fields every buffer kind shares, in the same order.
struct TEXTBUF_ANY {
    void* data;
    size_t length;
    size_t capacity;
};


size_t zlen(const char* s) { return s ? std::strlen(s) : 0; }
size_t wlen(const char32_t* s) {
    size_t n = 0;
    if (s)
        while (s[n]) ++n;
    return n;
}

}  // namespace

void tbuf_Resize(void* buffer, size_t n, size_t width, bool keep) {
    auto* b = static_cast<TEXTBUF_ANY*>(buffer);
    size_t rounded = mem_SizeCalc((mem_SizeCalc(n, 1, 15)) / 16, 16);
    bool realloc = !b->data || n > b->capacity || rounded < b->capacity - b->capacity / 8;
    if (realloc) {
        size_t bytes = mem_SizeCalc(rounded, width, width);
        size_t capacity = rounded;
        void* p;
        if (keep) {
            p = std::realloc(b->data, bytes);
            if (!p) {
                p = mem_Realloc(b->data, mem_SizeCalc(n, width, width));
                capacity = n;
            }
        } else {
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

// ---- 8-bit ---------------------------------------------------------------------

void tbuf_ZInit(TEXTBUF_Z* b) { *b = TEXTBUF_Z{}; }

void tbuf_ZSetLen(TEXTBUF_Z* b, size_t n) {
    if (n == 0) {
        std::free(b->data);
        *b = TEXTBUF_Z{};
    } else if (n != b->length || !b->data) {
        tbuf_Resize(b, n, 1, false);
    }
}

void tbuf_ZClear(TEXTBUF_Z* b) {
    b->length = 0;
    if (b->data) b->data[0] = 0;
}

void tbuf_ZAssign(TEXTBUF_Z* b, const char* text) {
    size_t n = zlen(text);
    if (n == 0) {
        tbuf_ZSetLen(b, 0);
        return;
    }
    if (n != b->length || !b->data) tbuf_Resize(b, n, 1, false);
    std::memcpy(b->data, text, n + 1);
}

void tbuf_ZAssignW(TEXTBUF_Z* b, const char32_t* text) {
    size_t n = wlen(text);
    if (n == 0) {
        tbuf_ZSetLen(b, 0);
        return;
    }
    if (n != b->length || !b->data) tbuf_Resize(b, n, 1, false);
    for (size_t i = 0; i < n; ++i) b->data[i] = tbuf_WideToByte(text[i]);
    b->data[n] = 0;
}

void tbuf_ZAssignChar(TEXTBUF_Z* b, char c) {
    if (b->length != 1 || !b->data) tbuf_Resize(b, 1, 1, false);
    b->data[0] = c;
    b->data[1] = 0;
}

void tbuf_ZAppend(TEXTBUF_Z* b, const char* text) {
    size_t n = zlen(text);
    if (n == 0) return;
    size_t old = b->length;
    tbuf_Resize(b, mem_SizeCalc(1, old, n), 1, true);
    std::memcpy(b->data + old, text, n + 1);
}

void tbuf_ZAppendW(TEXTBUF_Z* b, const char32_t* text) {
    size_t n = wlen(text);
    if (n == 0) return;
    size_t old = b->length;
    tbuf_Resize(b, mem_SizeCalc(1, old, n), 1, true);
    for (size_t i = 0; i < n; ++i) b->data[old + i] = tbuf_WideToByte(text[i]);
    b->data[old + n] = 0;
}

void tbuf_ZAppendChar(TEXTBUF_Z* b, char c) {
    size_t old = b->length;
    tbuf_Resize(b, mem_SizeCalc(1, old, 1), 1, true);
    b->data[old] = c;
    b->data[old + 1] = 0;
}

// ---- wide --------------------------------------------------------------------------

void tbuf_WInit(TEXTBUF_W* b) { *b = TEXTBUF_W{}; }

void tbuf_WSetLen(TEXTBUF_W* b, size_t n) {
    if (n == 0) {
        std::free(b->data);
        *b = TEXTBUF_W{};
    } else if (n != b->length || !b->data) {
        tbuf_Resize(b, n, sizeof(char32_t), false);
    }
}

void tbuf_WClear(TEXTBUF_W* b) {
    b->length = 0;
    if (b->data) b->data[0] = 0;
}

void tbuf_WAssign(TEXTBUF_W* b, const char32_t* text) {
    size_t n = wlen(text);
    if (n == 0) {
        tbuf_WSetLen(b, 0);
        return;
    }
    if (n != b->length || !b->data) tbuf_Resize(b, n, sizeof(char32_t), false);
    std::memcpy(b->data, text, (n + 1) * sizeof(char32_t));
}

void tbuf_WAssignZ(TEXTBUF_W* b, const char* text) {
    size_t n = zlen(text);
    if (n == 0) {
        tbuf_WSetLen(b, 0);
        return;
    }
    if (n != b->length || !b->data) tbuf_Resize(b, n, sizeof(char32_t), false);
    for (size_t i = 0; i < n; ++i) b->data[i] = tbuf_ByteToWide(text[i]);
    b->data[n] = 0;
}

void tbuf_WAssignChar(TEXTBUF_W* b, char32_t c) {
    if (b->length != 1 || !b->data) tbuf_Resize(b, 1, sizeof(char32_t), false);
    b->data[0] = c;
    b->data[1] = 0;
}

void tbuf_WAppend(TEXTBUF_W* b, const char32_t* text) {
    size_t n = wlen(text);
    if (n == 0) return;
    size_t old = b->length;
    tbuf_Resize(b, mem_SizeCalc(1, old, n), sizeof(char32_t), true);
    std::memcpy(b->data + old, text, (n + 1) * sizeof(char32_t));
}

void tbuf_WAppendZ(TEXTBUF_W* b, const char* text) {
    size_t n = zlen(text);
    if (n == 0) return;
    size_t old = b->length;
    tbuf_Resize(b, mem_SizeCalc(1, old, n), sizeof(char32_t), true);
    for (size_t i = 0; i < n; ++i) b->data[old + i] = tbuf_ByteToWide(text[i]);
    b->data[old + n] = 0;
}

void tbuf_WAppendChar(TEXTBUF_W* b, char32_t c) {
    size_t old = b->length;
    tbuf_Resize(b, mem_SizeCalc(1, old, 1), sizeof(char32_t), true);
    b->data[old] = c;
    b->data[old + 1] = 0;
}
