#pragma once
// The bare name of the calling function ("Start" for "void FlagManager::Start()"), for debug
// traces that name the method they come from.

#include <string>
#include <string_view>

namespace engine {

namespace detail {
// Cuts a compiler's full function signature down to the function's own name: the identifier
// before the parameter list's '(' (found outside template brackets), skipping template
// arguments written after the name.
inline std::string_view BareFunctionName(std::string_view full) {
    int depth = 0;
    std::size_t open = std::string_view::npos;
    for (std::size_t i = 0; i < full.size() && open == std::string_view::npos; ++i) {
        char c = full[i];
        if (c == '<')
            ++depth;
        else if (c == '>' && depth > 0)
            --depth;
        else if (c == '(' && depth == 0)
            open = i;
    }
    if (open == std::string_view::npos) return full;
    std::size_t end = open;
    if (end > 0 && full[end - 1] == '>') {  // "Bar<int>(" : step back over the template arguments
        int nest = 0;
        while (end > 0) {
            char c = full[--end];
            if (c == '>')
                ++nest;
            else if (c == '<' && --nest == 0)
                break;
        }
    }
    std::size_t begin = end;
    while (begin > 0) {
        unsigned char c = static_cast<unsigned char>(full[begin - 1]);
        bool identifier = c == '_' || c >= 0x80 || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') ||
                          (c >= 'A' && c <= 'Z');
        if (!identifier) break;
        --begin;
    }
    return begin < end ? full.substr(begin, end - begin) : full.substr(0, open);
}
}  // namespace detail

// __builtin_FUNCTION rather than std::source_location: clang 14 (the sanitizer and fuzzing
// compiler) has no std::source_location with this standard library.
inline std::string CallerName(const char* function = __builtin_FUNCTION()) {
    return std::string(detail::BareFunctionName(function));
}

}  // namespace engine
