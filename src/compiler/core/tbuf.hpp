// Growable, always zero-terminated 8-bit (TEXTBUF_Z) and wide (TEXTBUF_W,
// 32-bit units) text buffers; capacity is kept a multiple of 16 characters.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

struct TEXTBUF_Z {
    char* data;        // null when nothing is allocated
    size_t length;     // characters in use, without the terminator
    size_t capacity;   // characters that fit, without the terminator
};

struct TEXTBUF_W {
    char32_t* data;
    size_t length;
    size_t capacity;
};

void tbuf_Resize(void* buffer, size_t length, size_t width, bool keep);

void tbuf_ZInit(TEXTBUF_Z* b);
void tbuf_ZSetLen(TEXTBUF_Z* b, size_t n);
void tbuf_ZClear(TEXTBUF_Z* b);
void tbuf_ZAssign(TEXTBUF_Z* b, const char* text);
void tbuf_ZAssignW(TEXTBUF_Z* b, const char32_t* text);
void tbuf_ZAssignChar(TEXTBUF_Z* b, char c);
void tbuf_ZAppend(TEXTBUF_Z* b, const char* text);
void tbuf_ZAppendW(TEXTBUF_Z* b, const char32_t* text);
void tbuf_ZAppendChar(TEXTBUF_Z* b, char c);

void tbuf_WInit(TEXTBUF_W* b);
void tbuf_WSetLen(TEXTBUF_W* b, size_t n);
void tbuf_WClear(TEXTBUF_W* b);
void tbuf_WAssign(TEXTBUF_W* b, const char32_t* text);
void tbuf_WAssignZ(TEXTBUF_W* b, const char* text);
void tbuf_WAssignChar(TEXTBUF_W* b, char32_t c);
void tbuf_WAppend(TEXTBUF_W* b, const char32_t* text);
void tbuf_WAppendZ(TEXTBUF_W* b, const char* text);
void tbuf_WAppendChar(TEXTBUF_W* b, char32_t c);

// Fixed, locale-independent conversion: a byte is one character (Latin-1);
// a wide character above 255 becomes '?'.
inline char tbuf_WideToByte(char32_t c) { return c > 255 ? '?' : static_cast<char>(c); }
inline char32_t tbuf_ByteToWide(char c) { return static_cast<unsigned char>(c); }
// Whole texts converted the same way.
std::u32string tbuf_Widen(std::string_view text);
std::string tbuf_Narrow(std::u32string_view text);
