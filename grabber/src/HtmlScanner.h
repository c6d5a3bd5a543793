#pragma once

// A byte automaton that picks quoted values of "<a href=", "<img src=",
// "background=" and "src=" out of HTML, however the page arrives in pieces.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

namespace gleanix {

class HtmlScanner {
public:
    // Longest value kept; a value that reaches one more character is dropped.
    static constexpr std::size_t kMaxValueLength = 126;

    using ValueSink = std::function<void(std::string_view value)>;

    explicit HtmlScanner(ValueSink sink);

    // Runs every byte through the automaton; state carries over to the next call,
    // so a reference split between two reads is still found.
    void Feed(const char* data, std::size_t size);
    void Feed(std::string_view text) { Feed(text.data(), text.size()); }

    // Back to the start state, as for a new page.
    void Reset();

private:
    std::uint8_t state_;
    std::size_t valueLength_ = 0;
    char value_[kMaxValueLength + 1];
    ValueSink sink_;
};

} // namespace gleanix
