#include "HtmlScanner.h"

#include <array>
#include <utility>

namespace gleanix {
namespace {

// Token states while an attribute name is read; each holds the lower-case
// text seen so far. Collect is the state in which a quoted value is gathered.
// clang-format off
enum Token : std::uint8_t {
    Empty,
    Lt, LtA, LtASp, LtAH, LtAHr, LtAHre, LtAHref, LtAHrefEq,
    LtI, LtIm, LtImg, LtImgSp, LtImgS, LtImgSr, LtImgSrc, LtImgSrcEq,
    B, Ba, Bac, Back, Backg, Backgr, Backgro, Backgrou, Backgroun, Background, BackgroundEq,
    S, Sr, Src, SrcEq,
    TokenCount,
    Collect = TokenCount,
};
// clang-format on

struct Transition {
    Token from;
    char next;
    Token to;
};

// The only moves between tokens; "<" from anywhere is handled apart.
constexpr Transition kTransitions[] = {
    { Empty, 'b', B },
    { Empty, 's', S },
    { Lt, 'a', LtA },
    { Lt, 'i', LtI },
    { LtA, ' ', LtASp },
    { LtASp, 'h', LtAH },
    { LtAH, 'r', LtAHr },
    { LtAHr, 'e', LtAHre },
    { LtAHre, 'f', LtAHref },
    { LtAHref, '=', LtAHrefEq },
    { LtI, 'm', LtIm },
    { LtIm, 'g', LtImg },
    { LtImg, ' ', LtImgSp },
    { LtImgSp, 's', LtImgS },
    { LtImgS, 'r', LtImgSr },
    { LtImgSr, 'c', LtImgSrc },
    { LtImgSrc, '=', LtImgSrcEq },
    { B, 'a', Ba },
    { Ba, 'c', Bac },
    { Bac, 'k', Back },
    { Back, 'g', Backg },
    { Backg, 'r', Backgr },
    { Backgr, 'o', Backgro },
    { Backgro, 'u', Backgrou },
    { Backgrou, 'n', Backgroun },
    { Backgroun, 'd', Background },
    { Background, '=', BackgroundEq },
    { S, 'r', Sr },
    { Sr, 'c', Src },
    { Src, '=', SrcEq },
};

constexpr bool IsValueStart(Token token)
{
    return token == LtAHrefEq || token == LtImgSrcEq || token == BackgroundEq || token == SrcEq;
}

constexpr bool IsIgnored(unsigned char c)
{
    return c == '\t' || c == '\n' || c == '\r';
}
constexpr bool IsQuote(unsigned char c)
{
    return c == '"' || c == '\'';
}

using StepTable = std::array<std::array<std::uint8_t, 256>, TokenCount>;

// The next state for every token and byte while an attribute name is read,
// so the scanning loop does one lookup per byte.
constexpr StepTable BuildStepTable()
{
    StepTable table {};
    for (int token = 0; token < TokenCount; ++token) {
        for (int c = 0; c < 256; ++c) {
            std::uint8_t next = Empty; // any byte without a rule resets
            if (IsIgnored(c) || c == ' ') {
                next = static_cast<std::uint8_t>(token);
            } else if (c == '<') {
                next = Lt;
            } else if (IsQuote(c)) {
                next = IsValueStart(static_cast<Token>(token)) ? Collect : Empty;
            }
            table[token][c] = next;
        }
    }
    for (const Transition& t : kTransitions) {
        table[t.from][static_cast<unsigned char>(t.next)] = t.to;
        if (t.next >= 'a' && t.next <= 'z') {
            table[t.from][static_cast<unsigned char>(t.next - 'a' + 'A')] = t.to;
        }
    }
    return table;
}

constexpr StepTable kStep = BuildStepTable();

enum class ValueAction : std::uint8_t { Append, Skip, Abandon, Drop, Complete };

constexpr std::array<ValueAction, 256> BuildValueActions()
{
    std::array<ValueAction, 256> actions {};
    for (int c = 0; c < 256; ++c) {
        ValueAction action = ValueAction::Append;
        if (IsIgnored(c) || c == ' ') {
            action = ValueAction::Skip; // blanks inside a value are dropped
        } else if (c == '<') {
            action = ValueAction::Abandon;
        } else if (c == '>') {
            action = ValueAction::Drop;
        } else if (IsQuote(c)) {
            action = ValueAction::Complete;
        }
        actions[c] = action;
    }
    return actions;
}

constexpr std::array<ValueAction, 256> kValueAction = BuildValueActions();

} // namespace

HtmlScanner::HtmlScanner(ValueSink sink)
    : state_(Empty)
    , sink_(std::move(sink))
{
}

void HtmlScanner::Reset()
{
    state_ = Empty;
    valueLength_ = 0;
}

void HtmlScanner::Feed(const char* data, std::size_t size)
{
    // State lives in locals during the loop so the compiler keeps it in
    // registers; it goes back to the members before the sink is called.
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    std::uint8_t state = state_;
    std::size_t length = valueLength_;
    for (std::size_t i = 0; i < size; ++i) {
        const unsigned char c = bytes[i];
        if (state != Collect) {
            state = kStep[state][c];
            length = 0; // outside a value nothing is kept, so a quote opens an empty one
            continue;
        }
        switch (kValueAction[c]) {
        case ValueAction::Append:
            value_[length++] = static_cast<char>(c);
            if (length > kMaxValueLength) {
                state = Empty;
                length = 0;
            }
            break;
        case ValueAction::Skip: break;
        case ValueAction::Abandon: state = Lt; break;
        case ValueAction::Drop:
            state = Empty;
            length = 0;
            break;
        case ValueAction::Complete:
            state_ = Empty;
            valueLength_ = 0;
            sink_(std::string_view(value_, length));
            state = Empty;
            length = 0;
            break;
        }
    }
    state_ = state;
    valueLength_ = length;
}

} // namespace gleanix
