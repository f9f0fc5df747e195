// Source decoding: the byte-order mark, and the refill of a context's file
// buffer from 8-bit, UTF-8, UTF-16 and UTF-32 files. Units are whole
// characters: a UTF-16 surrogate pair is joined, and malformed input decodes
// as U+FFFD without swallowing the bytes after it.
#include "core/core.hpp"
#include "core/error.hpp"
#include "core/file.hpp"
#include "lexer/lex.hpp"

namespace {

// A read of the source file failed: reported once, then the input ends.
void reportReadError() {
    lexCtx->inputDone = true;
    err_ReportEx(26, coreEnv.fileName.c_str(), 0, ERR_FLAG_COMMA);
}

// Makes at least want bytes available in the context's byte window (fewer
// at the end of the file); false when a read failed.
bool fillRaw(LEX_CONTEXT* ctx, size_t want) {
    // Every decoder asks for 4 bytes, the longest UTF-8 sequence, a UTF-16 pair or one UTF-32
    // unit, so a character split between two reads is whole before it is decoded.
    if (ctx->rawLen - ctx->rawPos >= want) return true;
    size_t left = ctx->rawLen - ctx->rawPos;
    // Fewer than want bytes are left here. They move to the front to free the rest of the window
    // for reading; copying upwards is right because the target never lies behind the source.
    for (size_t i = 0; i < left; ++i) ctx->raw[i] = ctx->raw[ctx->rawPos + i];
    ctx->rawPos = 0;
    ctx->rawLen = left;
    // A read may return less than was asked for, so it is repeated. A result of 0 is the end of
    // the file and still counts as success, which is why callers must look at rawAvail instead of
    // relying on want.
    while (ctx->rawLen < want) {
        int64_t got = core_FileRead(coreEnv.fileNum, ctx->raw + ctx->rawLen, 16384 - ctx->rawLen);
        if (got < 0) return false;
        if (got == 0) break;
        ctx->rawLen += static_cast<size_t>(got);
    }
    return true;
}

size_t rawAvail(const LEX_CONTEXT* ctx) { return ctx->rawLen - ctx->rawPos; }

// A zero character is stored as LEX_CHAR_NUL because lex_NextToken takes 0 for the end of the
// input; stored unchanged, it would cut the source off there. The callers check count against
// LEX_BUFFER_UNITS, this method does not.
void put(LEX_CONTEXT* ctx, int64_t& count, char32_t c) {
    ctx->buffer[count++] = c == 0 ? static_cast<char32_t>(LEX_CHAR_NUL) : c;
}

bool isSurrogate(uint32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

// One UTF-8 character from the byte window; false at the end of the input.
bool decodeUtf8(LEX_CONTEXT* ctx, char32_t& out) {
    if (rawAvail(ctx) == 0) return false;
    const unsigned char* p = ctx->raw + ctx->rawPos;
    unsigned char lead = p[0];
    int extra;
    uint32_t c;
    uint32_t least;
    if (lead < 0x80) {
        ++ctx->rawPos;
        out = lead;
        return true;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        // The mask keeps the payload bits of the lead byte, and least is the smallest value that
        // needs this length; anything below it is an overlong form.
        extra = 1; c = lead & 0x1F; least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2; c = lead & 0x0F; least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3; c = lead & 0x07; least = 0x10000;
    } else {
        // continuation byte, overlong lead C0/C1, or a lead above F4
        ++ctx->rawPos;
        out = LEX_CHAR_REPLACEMENT;
        return true;
    }
    size_t avail = rawAvail(ctx);
    int taken = 1;
    for (int i = 1; i <= extra; ++i) {
        // Stops at the first byte that does not continue the sequence. For E2 82 41 taken ends at
        // 2: those two bytes become one replacement and 41 is decoded next as "A".
        if (static_cast<size_t>(i) >= avail || (p[i] & 0xC0) != 0x80) break;
        c = (c << 6) | (p[i] & 0x3F);
        ++taken;
    }
    // A sequence of the right length can still be wrong: E0 80 80 gives 0, below 0x800; ED A0 80
    // gives the surrogate D800; F4 90 80 80 gives 0x110000, above the last code point.
    if (taken != extra + 1 || c < least || c > 0x10FFFF || isSurrogate(c)) {
        // only the bytes up to the bad one are used up
        ctx->rawPos += static_cast<size_t>(taken);
        out = LEX_CHAR_REPLACEMENT;
        return true;
    }
    ctx->rawPos += static_cast<size_t>(taken);
    out = c;
    return true;
}

// Decodes until the buffer is full or the input ends. After a failed read the characters already
// decoded in this call are still returned. The UTF-16 and UTF-32 versions work the same way.
int64_t fillUtf8(LEX_CONTEXT* ctx) {
    int64_t count = 0;
    while (count < LEX_BUFFER_UNITS) {
        if (!fillRaw(ctx, 4)) {
            reportReadError();
            break;
        }
        char32_t c;
        if (!decodeUtf8(ctx, c)) break;
        put(ctx, count, c);
    }
    return count;
}

int64_t fillUtf16(LEX_CONTEXT* ctx, bool bigEndian) {
    int64_t count = 0;
    // The index i is a byte offset from rawPos, not a unit number, so the second unit is at 2.
    auto unitAt = [&](size_t i) -> uint32_t {
        const unsigned char* p = ctx->raw + ctx->rawPos + i;
        return bigEndian ? (uint32_t(p[0]) << 8 | p[1]) : (uint32_t(p[1]) << 8 | p[0]);
    };
    while (count < LEX_BUFFER_UNITS) {
        if (!fillRaw(ctx, 4)) {
            reportReadError();
            break;
        }
        size_t avail = rawAvail(ctx);
        if (avail == 0) break;
        if (avail == 1) {
            // an odd byte at the end is no whole unit
            ++ctx->rawPos;
            put(ctx, count, LEX_CHAR_REPLACEMENT);
            break;
        }
        uint32_t u = unitAt(0);
        // Joins a pair when four bytes are there: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
        // 0x1F600.
        if (u >= 0xD800 && u <= 0xDBFF && avail >= 4) {
            uint32_t lo = unitAt(2);
            if (lo >= 0xDC00 && lo <= 0xDFFF) {
                ctx->rawPos += 4;
                put(ctx, count, 0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00));
                continue;
            }
        }
        // A high surrogate without its low half uses up just its own two bytes, so the unit after
        // it is decoded in its own right.
        ctx->rawPos += 2;
        put(ctx, count, isSurrogate(u) ? LEX_CHAR_REPLACEMENT : static_cast<char32_t>(u));
    }
    return count;
}

int64_t fillUtf32(LEX_CONTEXT* ctx, bool bigEndian) {
    int64_t count = 0;
    while (count < LEX_BUFFER_UNITS) {
        if (!fillRaw(ctx, 4)) {
            reportReadError();
            break;
        }
        size_t avail = rawAvail(ctx);
        if (avail == 0) break;
        // One to three bytes left at the end of the file make no unit; together they become one
        // replacement character.
        if (avail < 4) {
            ctx->rawPos += avail;
            put(ctx, count, LEX_CHAR_REPLACEMENT);
            break;
        }
        const unsigned char* p = ctx->raw + ctx->rawPos;
        // The bytes are widened to uint32_t before the shift, since a byte of 0x80 or more shifted
        // by 24 would not fit a signed int.
        uint32_t c = bigEndian ? (uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3])
                               : (uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]);
        ctx->rawPos += 4;
        put(ctx, count, (c > 0x10FFFF || isSurrogate(c)) ? LEX_CHAR_REPLACEMENT : static_cast<char32_t>(c));
    }
    return count;
}

// Each byte becomes the character of the same number, 0 to 255. The byte window is not used, as no
// character spans two bytes, and a short read merely gives a shorter buffer.
int64_t fill8Bit(LEX_CONTEXT* ctx) {
    unsigned char bytes[LEX_BUFFER_UNITS];
    int64_t got = core_FileRead(coreEnv.fileNum, bytes, sizeof bytes);
    if (got < 0) {
        reportReadError();
        return 0;
    }
    int64_t count = 0;
    for (int64_t i = 0; i < got; ++i) put(ctx, count, bytes[i]);
    return count;
}

}  // namespace

// Leaves the file positioned on the first byte after the mark, where the first refill has to
// start. A file that cannot be read or has no mark counts as 8-bit.
int64_t lex_DetectEncoding(int64_t fileNum) {
    unsigned char b[4] = {0, 0, 0, 0};
    int64_t got = 0;
    if (core_FileSeek(fileNum, 0)) {
        while (got < 4) {
            int64_t n = core_FileRead(fileNum, b + got, static_cast<size_t>(4 - got));
            if (n <= 0) break;
            got += n;
        }
    }
    int64_t encoding = SOURCE_ENCODING_ASCII;
    int64_t mark = 0;
    // Must come before the UTF-16LE test, because FF FE also begins this mark. The check of got
    // matters since b starts as zeros: a file of just FF FE would otherwise pass for UTF-32LE.
    if (got == 4 && b[0] == 0xFF && b[1] == 0xFE && b[2] == 0 && b[3] == 0) {
        encoding = SOURCE_ENCODING_UTF32LE;
        mark = 4;
    } else if (got == 4 && b[0] == 0 && b[1] == 0 && b[2] == 0xFE && b[3] == 0xFF) {
        encoding = SOURCE_ENCODING_UTF32BE;
        mark = 4;
    } else if (got >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) {
        encoding = SOURCE_ENCODING_UTF8;
        mark = 3;
    } else if (got >= 2 && b[0] == 0xFF && b[1] == 0xFE) {
        encoding = SOURCE_ENCODING_UTF16LE;
        mark = 2;
    } else if (got >= 2 && b[0] == 0xFE && b[1] == 0xFF) {
        encoding = SOURCE_ENCODING_UTF16BE;
        mark = 2;
    }
    // Without a mark this goes back to 0, so the bytes inspected above are read again as source.
    core_FileSeek(fileNum, mark);
    return encoding;
}

// Replaces the whole buffer, so the characters in it must have been used up. A result of 0 means
// that nothing more could be decoded.
int64_t lex_FillBuffer() {
    LEX_CONTEXT* ctx = lexCtx;
    int64_t count;
    switch (coreEnv.fileEncoding) {
        case SOURCE_ENCODING_UTF8: count = fillUtf8(ctx); break;
        case SOURCE_ENCODING_UTF16LE: count = fillUtf16(ctx, false); break;
        case SOURCE_ENCODING_UTF16BE: count = fillUtf16(ctx, true); break;
        case SOURCE_ENCODING_UTF32LE: count = fillUtf32(ctx, false); break;
        case SOURCE_ENCODING_UTF32BE: count = fillUtf32(ctx, true); break;
        default: count = fill8Bit(ctx); break;
    }
    ctx->bufCount = count;
    ctx->bufPos = 0;
    return count;
}
