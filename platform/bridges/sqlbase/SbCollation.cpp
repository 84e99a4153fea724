#include "SbCollation.h"

#include "SbText.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace sb {
namespace {

constexpr char kChPlaceholder = '\xFE';

constexpr unsigned char kOrderedCodes[] = {
#include "SbCollationOrder.inc"
};

struct Tables {
    std::array<int, 256> order{};
    std::array<char, 256> upper{};
    std::array<char, 256> base{};

    constexpr Tables() {
        for (std::size_t i = 0; i < sizeof kOrderedCodes; ++i)
            if (order[kOrderedCodes[i]] == 0)
                order[kOrderedCodes[i]] = static_cast<int>(i) + 1;
        for (int c = 0; c < 256; ++c) {
            upper[c] = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
            base[c] = static_cast<char>(c);
        }
        const char* lower = "ěéëęšśčçřŕžźďťţňńíîýáâäăóôöőúůüűĺľ";
        const char* upperForms = "ĚÉËĘŠŚČÇŘŔŽŹĎŤŢŇŃÍÎÝÁÂÄĂÓÔÖŐÚŮÜŰĹĽ";
        for (std::size_t i = 0; lower[i]; ++i)
            upper[static_cast<unsigned char>(lower[i])] = upperForms[i];
        const char* accented = "ÁÂÄÉËĚÍÓÔÖŮÚÜÝáâäéëěíóôöůúüý";
        const char* plain = "AAAEEEIOOOUUUYaaaeeeiooouuuy";
        for (std::size_t i = 0; accented[i]; ++i)
            base[static_cast<unsigned char>(accented[i])] = plain[i];
    }
};

// Made by the compiler: the comparison runs for every pair a sort meets, and
// a table behind a function-local static costs a guard and a call each read.
constexpr Tables kTables;

inline int Order(char c) {
    return kTables.order[static_cast<unsigned char>(c)];
}

inline char Base(char c) {
    return kTables.base[static_cast<unsigned char>(c)];
}

inline char Upper(char c) {
    return kTables.upper[static_cast<unsigned char>(c)];
}

// Every ch in any case becomes the placeholder; the text gets shorter.
void ReplaceChDigraph(char* text, std::size_t& length) {
    std::size_t out = 0;
    for (std::size_t i = 0; i < length; ++i) {
        if ((text[i] == 'c' || text[i] == 'C') && i + 1 < length && (text[i + 1] == 'h' || text[i + 1] == 'H')) {
            text[out++] = kChPlaceholder;
            ++i;
        } else {
            text[out++] = text[i];
        }
    }
    for (std::size_t i = out; i < length; ++i)
        text[i] = '\0';
    length = out;
}

// The comparison of two work copies (zero-padded to their original lengths).
int CollationCompare(char* a, char* b, std::size_t lenA, std::size_t lenB) {
    if (lenA == lenB && std::memcmp(a, b, lenA) == 0)
        return 0;
    std::size_t shortA = lenA, shortB = lenB;
    ReplaceChDigraph(a, shortA);
    ReplaceChDigraph(b, shortB);
    std::size_t n = lenA < lenB ? lenA : lenB;
    bool strip = lenA != lenB;
    for (std::size_t k = n; k-- > 0;) {
        if (!strip) {
            if (Base(a[k]) != Base(b[k]))
                strip = true;
            continue;
        }
        a[k] = Base(a[k]);
        b[k] = Base(b[k]);
    }
    for (std::size_t k = 0; k < n; ++k)
        if (a[k] != b[k])
            return Order(a[k]) - Order(b[k]);
    return lenA == lenB ? 0 : lenA > lenB ? 1 : -1;
}

// A work copy of a text, on the stack when it is short.
class Work {
public:
    Work(const char* text, std::size_t length, bool upper) {
        if (length >= sizeof small_) {
            big_.resize(length + 1);
            data_ = big_.data();
        }
        if (length > 0)  // an empty text may come as a null pointer
            std::memcpy(data_, text, length);
        data_[length] = '\0';
        if (upper)
            for (std::size_t i = 0; i < length; ++i)
                data_[i] = Upper(data_[i]);
    }
    Work(const Work&) = delete;
    Work& operator=(const Work&) = delete;
    char* Data() { return data_; }

private:
    char small_[256];
    std::vector<char> big_;
    char* data_ = small_;
};

// One side of a comparison in Windows-1250: short texts (nearly all a sort
// meets) convert on the stack, longer ones into a string of their own.
class CollationText {
public:
    CollationText(const char* utf8, std::size_t length) {
        size_ = length > 0 ? WriteCp1250(small_, sizeof small_, utf8, length) : 0;
        if (size_ > sizeof small_) {
            AppendCp1250(big_, utf8, length);
            data_ = big_.data();
        }
    }
    CollationText(const CollationText&) = delete;
    CollationText& operator=(const CollationText&) = delete;
    const char* Data() const { return data_; }
    std::size_t Size() const { return size_; }

private:
    char small_[256];
    std::string big_;
    const char* data_ = small_;
    std::size_t size_ = 0;
};

bool IsC(char c) { return c == 'c' || c == 'C'; }
bool IsH(char c) { return c == 'h' || c == 'H'; }

// The length of the bytes both texts begin with, cut back to whole letters
// that both texts read alike: it ends after a byte of ASCII other than a c
// (which may begin a "ch" with the byte after it). A UTF-8 sequence before
// that byte ends at the latest there; only a malformed one two bytes from
// the end of the shorter text may be read differently in the longer one.
std::size_t CommonLetters(const char* a, std::size_t lenA, const char* b, std::size_t lenB) {
    const std::size_t shorter = lenA < lenB ? lenA : lenB;
    std::size_t same = 0;
    std::uint64_t seen = 0;
    // Eight bytes at a time, the first of them lowest.
    if constexpr (std::endian::native == std::endian::little)
        for (std::uint64_t wa, wb; same + 8 <= shorter; same += 8) {
            std::memcpy(&wa, a + same, 8);
            std::memcpy(&wb, b + same, 8);
            seen |= wa;
            if (wa != wb) {
                same += static_cast<std::size_t>(std::countr_zero(wa ^ wb)) / 8;
                break;
            }
        }
    while (same < shorter && a[same] == b[same])
        seen |= static_cast<unsigned char>(a[same++]);
    while (same > 0 && (static_cast<unsigned char>(a[same - 1]) >= 0x80 || IsC(a[same - 1])))
        --same;
    const bool ascii = (seen & 0x8080808080808080ull) == 0;
    return ascii || same + 2 <= shorter ? same : 0;
}

// The letters of a UTF-8 text as the case-blind pass compares them, from
// the end of a common start on: each in Windows-1250 and upper case, "ch" as
// one letter.
class UpperLetters {
public:
    UpperLetters(const char* text, std::size_t length, std::size_t from)
        : text_(text), length_(length), from_(from), at_(from) {}
    bool AtEnd() const { return at_ == length_; }
    char Next() {
        const char c = Upper(NextCp1250(text_, length_, at_));
        if (c == 'C' && at_ < length_) {
            std::size_t after = at_;
            if (Upper(NextCp1250(text_, length_, after)) == 'H') {
                at_ = after;
                ++digraphs_;
                return kChPlaceholder;
            }
        }
        return c;
    }
    // Whether the text holds a "ch", each one letter shorter than its text.
    bool HasDigraphs() const {
        if (digraphs_ > 0)
            return true;
        for (std::size_t i = 0; i + 1 < from_; ++i)
            if (IsC(text_[i]) && IsH(text_[i + 1]))
                return true;
        return false;
    }
    // How many "ch" were read after the common start.
    std::size_t DigraphsRead() const { return digraphs_; }

private:
    const char* text_;
    std::size_t length_;
    std::size_t from_;
    std::size_t at_;
    std::size_t digraphs_ = 0;
};

int Sign(int value) { return (value > 0) - (value < 0); }

// The case-blind pass of CzCompare, letter by letter from the start, for the
// texts whose order it settles on the way (nearly every pair a sort meets):
// the first letters of different base letters decide where their accented
// and base forms agree, a text that ends where the other goes on is the
// smaller one, and of texts equal but for accents the first accent decides.
// Answers 0 where only CzCompare itself can tell.
int FirstLettersOrder(const char* a, std::size_t lenA, const char* b, std::size_t lenB) {
    // Equal letters count the same for both texts: where the ends are
    // compared, only the difference of the two lengths matters.
    const std::size_t common = CommonLetters(a, lenA, b, lenB);
    UpperLetters la(a, lenA, common), lb(b, lenB, common);
    std::size_t letters = 0;
    int accent = 0;
    for (;; ++letters) {
        const bool endA = la.AtEnd(), endB = lb.AtEnd();
        if (endA || endB) {
            // The original lengths count each "ch" as two letters, and the
            // pass compares the texts over the shorter of them.
            if (endA && endB) {
                const std::size_t fullA = letters + la.DigraphsRead(), fullB = letters + lb.DigraphsRead();
                return fullA != fullB ? (fullA > fullB ? 1 : -1) : accent;
            }
            if (endA && !la.HasDigraphs())
                return -1;
            if (endB && !lb.HasDigraphs())
                return 1;
            return 0;
        }
        const char ca = la.Next(), cb = lb.Next();
        if (ca == cb)
            continue;
        const int full = Sign(Order(ca) - Order(cb));
        if (Base(ca) == Base(cb)) {
            if (full == 0)
                return 0;
            if (accent == 0)
                accent = full;
            continue;
        }
        return Sign(Order(Base(ca)) - Order(Base(cb))) == full ? full : 0;
    }
}

}  // namespace

char CzUpper(char c) {
    return Upper(c);
}

void CzUpperInPlace(std::string& text) {
    for (char& c : text)
        c = Upper(c);
}

int CzCompare(const char* a, std::size_t lenA, const char* b, std::size_t lenB) {
    {
        Work ua(a, lenA, true), ub(b, lenB, true);
        int result = CollationCompare(ua.Data(), ub.Data(), lenA, lenB);
        if (result != 0)
            return result;
    }
    Work ca(a, lenA, false), cb(b, lenB, false);
    return CollationCompare(ca.Data(), cb.Data(), lenA, lenB);
}

int CzCompareUtf8(const char* a, std::size_t lenA, const char* b, std::size_t lenB) {
    if (lenA == lenB && (lenA == 0 || std::memcmp(a, b, lenA) == 0))
        return 0;
    if (const int order = FirstLettersOrder(a, lenA, b, lenB))
        return order;
    const CollationText ca(a, lenA), cb(b, lenB);
    return CzCompare(ca.Data(), ca.Size(), cb.Data(), cb.Size());
}

}  // namespace sb
