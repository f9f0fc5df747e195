// Heap strings, replacement, the strict integer reader and the splitters.
#include <cstring>
#include <functional>
#include <string>
#include <type_traits>

#include "core/core.hpp"
#include "core/mem.hpp"
#include "core/tbuf.hpp"
#include "core/util.hpp"

namespace {

template <class T>
size_t textLength(const T* text) {
    return text ? std::char_traits<T>::length(text) : 0;
}

template <class D, class S>
D convertUnit(S c) {
    if constexpr (sizeof(D) == sizeof(S)) return static_cast<D>(c);
    else if constexpr (sizeof(D) == 1) return tbuf_WideToByte(static_cast<char32_t>(c));
    else return tbuf_ByteToWide(static_cast<char>(c));
}

template <class T>
T* allocUnits(size_t length) {
    return static_cast<T*>(mem_Alloc(mem_SizeCalc(length, sizeof(T), sizeof(T))));
}

// true when p lies inside the text block [block, block + length]
template <class D, class S>
bool pointsInto(const S* p, const D* block, size_t length) {
    if constexpr (!std::is_same_v<D, S>) {
        return false;
    } else {
        if (!block) return false;
        const std::less_equal<const D*> le;
        return le(block, p) && le(p, block + length);
    }
}

template <class D, class S>
void copyUnits(D* dest, const S* src, size_t count) {
    for (size_t i = 0; i < count; ++i) dest[i] = convertUnit<D>(src[i]);
    dest[count] = D{};
}

template <class D, class S>
void assignImpl(D*& dest, const S* src) {
    const size_t n = textLength(src);
    if (n == 0) {
        if (dest) mem_Free(dest);
        dest = nullptr;
        return;
    }
    if (dest && textLength(dest) == n) {
        if (static_cast<const void*>(dest) != static_cast<const void*>(src)) copyUnits(dest, src, n);
        return;
    }
    // allocate before releasing: src may point into the old block
    D* block = allocUnits<D>(n);
    copyUnits(block, src, n);
    if (dest) mem_Free(dest);
    dest = block;
}

template <class D, class S>
void concatImpl(D*& dest, const S* src) {
    const size_t n = textLength(src);
    if (n == 0) return;
    const size_t old = textLength(dest);
    const bool inside = pointsInto(src, dest, old);
    const size_t offset =
        inside
            ? static_cast<size_t>(reinterpret_cast<const char*>(src) - reinterpret_cast<const char*>(dest)) / sizeof(D)
            : 0;
    const size_t total = old + n;
    D* block = static_cast<D*>(mem_Realloc(dest, mem_SizeCalc(total, sizeof(D), sizeof(D))));
    if (!dest) block[0] = D{};
    dest = block;
    if (inside) src = reinterpret_cast<const S*>(block + offset);
    // the source ends at or before the old terminator, so the ranges are disjoint
    copyUnits(block + old, src, n);
}

template <class T>
T* dupImpl(const T* text) {
    const size_t n = textLength(text);
    T* block = allocUnits<T>(n);
    if (n) std::memcpy(block, text, n * sizeof(T));
    block[n] = T{};
    return block;
}

template <class View, class Str>
Str replaceAllImpl(View text, View from, View to) {
    if (from.empty()) return Str(text);
    Str out;
    out.reserve(text.size());
    size_t pos = 0;
    for (;;) {
        const size_t hit = text.find(from, pos);
        if (hit == View::npos) break;
        out.append(text.substr(pos, hit - pos));
        out.append(to);
        pos = hit + from.size();
    }
    out.append(text.substr(pos));
    return out;
}

}  // namespace

// ---- heap strings -----------------------------------------------------------------

void util_ZStrAssign(char*& dest, const char* src) { assignImpl(dest, src); }
void util_ZStrAssignW(char*& dest, const char32_t* src) { assignImpl(dest, src); }
void util_ZStrConcat(char*& dest, const char* src) { concatImpl(dest, src); }
void util_ZStrConcatW(char*& dest, const char32_t* src) { concatImpl(dest, src); }
void util_WStrAssign(char32_t*& dest, const char32_t* src) { assignImpl(dest, src); }
void util_WStrAssignZ(char32_t*& dest, const char* src) { assignImpl(dest, src); }
void util_WStrConcat(char32_t*& dest, const char32_t* src) { concatImpl(dest, src); }
void util_WStrConcatZ(char32_t*& dest, const char* src) { concatImpl(dest, src); }

char* util_ZStrDup(const char* text) { return dupImpl(text); }
char32_t* util_WStrDup(const char32_t* text) { return dupImpl(text); }

// ---- replacement --------------------------------------------------------------------

std::string util_ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    return replaceAllImpl<std::string_view, std::string>(text, from, to);
}

std::u32string util_ReplaceAllW(std::u32string_view text, std::u32string_view from, std::u32string_view to) {
    return replaceAllImpl<std::u32string_view, std::u32string>(text, from, to);
}

std::string& util_ReplaceChar(std::string& text, char from, char to) {
    for (char& c : text)
        if (c == from) c = to;
    return text;
}

// ---- numbers ------------------------------------------------------------------------

bool util_ParseInt(std::string_view text, int32_t& out) {
    if (text.empty()) return false;
    size_t i = 0;
    const bool negative = text[0] == '-';
    if (negative) {
        i = 1;
        if (text.size() == 1) return false;
    }
    // the magnitude of INT32_MIN is one more than INT32_MAX
    const int64_t limit = negative ? int64_t{2147483648} : int64_t{2147483647};
    int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > limit) return false;
    }
    out = static_cast<int32_t>(negative ? -value : value);
    return i == text.size();
}

// ---- splitting ---------------------------------------------------------------------

void util_Split(std::string_view text, std::string_view delimiter, std::vector<std::string>& array) {
    std::vector<std::string> parts;
    size_t pos = 0;
    if (!delimiter.empty()) {
        for (size_t hit; (hit = text.find(delimiter, pos)) != std::string_view::npos; pos = hit + delimiter.size())
            parts.emplace_back(text.substr(pos, hit - pos));
    }
    parts.emplace_back(text.substr(pos));
    array = std::move(parts);
}

size_t util_CountWords(std::string_view text, std::vector<std::string>& array) {
    const auto isBlank = [](char c) { return c == ' ' || c == 7; };
    std::vector<std::string> words;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && isBlank(text[i])) ++i;
        const size_t start = i;
        while (i < text.size() && !isBlank(text[i])) ++i;
        if (i > start) words.emplace_back(text.substr(start, i - start));
    }
    if (words.empty()) return 0;
    array = std::move(words);
    return array.size();
}

size_t util_SplitArgList(const char* text, std::vector<std::string>& array) {
    if (text == nullptr) return 0;
    array.assign(10, std::string());
    const std::string_view s(text);
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    if (i == s.size()) return 0;

    size_t count = 1;
    int64_t depth = 0;
    const auto peek = [&](size_t at) { return at < s.size() ? s[at] : '\0'; };

    // appends the literal whose opening quote is at i; i ends after it
    const auto takeLiteral = [&](bool escaped) {
        std::string& cur = array[count - 1];
        cur += s[i++];
        while (i < s.size()) {
            const char c = s[i];
            if (c == '"') {
                cur += c;
                ++i;
                if (peek(i) != '"') return;
                cur += s[i++];
            } else if (escaped && c == '\\' && (peek(i + 1) == '"' || peek(i + 1) == '\\')) {
                cur += c;
                cur += s[i + 1];
                i += 2;
            } else {
                cur += c;
                ++i;
            }
        }
    };

    while (i < s.size()) {
        std::string& cur = array[count - 1];
        const char c = s[i];
        if (c == '(') {
            ++depth;
            cur += c;
            ++i;
        } else if (c == ')') {
            if (depth > 0) --depth;
            cur += c;
            ++i;
        } else if (c == ',' && depth == 0) {
            ++count;
            if (count > array.size()) array.resize(array.size() + 10);
            ++i;
        } else if (c == '!' || c == '$') {
            cur += c;
            ++i;
            if (peek(i) == '"') takeLiteral(c == '!');
        } else if (c == '"') {
            takeLiteral(coreEnv.optEscape);
        } else if (c == '/' && peek(i + 1) == '\'') {
            cur += "/'";
            i += 2;
            while (i < s.size()) {
                if (s[i] == '\'' && peek(i + 1) == '/') {
                    cur += "'/";
                    i += 2;
                    break;
                }
                cur += s[i++];
            }
        } else if (c == '\'') {
            cur.append(s.substr(i));
            i = s.size();
        } else {
            cur += c;
            ++i;
        }
    }
    return count;
}
