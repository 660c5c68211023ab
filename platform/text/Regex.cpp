// PCRE2 glue: compile once, search with reused match data, fall back from JIT to the interpreter
// when the JIT stack runs out.

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include "platform/text/Regex.h"

#include "platform/app/Log.h"

namespace engine {

namespace {

std::string ErrorText(int code) {
    PCRE2_UCHAR buffer[256];
    // A negative result means that the code is unknown or the buffer is too small, so the bare
    // number is reported. Otherwise it is the message's length without the closing zero.
    int n = pcre2_get_error_message(code, buffer, sizeof buffer);
    return n < 0 ? "error " + std::to_string(code)
                 : std::string(reinterpret_cast<const char*>(buffer), size_t(n));
}

// One JIT stack per thread, shared by every Regex; it grows on demand up to 8 MiB.
pcre2_jit_stack* ThreadJitStack(void*) {
    // The destructor of this thread-local holder runs when its thread ends, so each thread frees
    // the stack it made.
    struct Holder {
        pcre2_jit_stack* stack = pcre2_jit_stack_create(32 * 1024, 8 * 1024 * 1024, nullptr);
        ~Holder() { pcre2_jit_stack_free(stack); }
    };
    thread_local Holder holder;
    return holder.stack;
}

// Length in bytes of the UTF-8 sequence that starts with `lead` (1 for a stray byte).
std::size_t CharLength(unsigned char lead) {
    // Lead bytes from 0xF8 up fail this test and reach the next one, which gives 1 for them.
    // Continuation bytes (0x80 to 0xBF) fall through to the last line, so the result is never 0
    // and a caller stepping by it moves on.
    if (lead >= 0xF0 && lead < 0xF8) return 4;
    if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
    if (lead >= 0xC0) return 2;
    return 1;
}

}  // namespace

// Owned through a shared_ptr, so the compiled pattern is freed with the last Regex copy that uses
// it.
struct Regex::Code {
    pcre2_code* code = nullptr;
    ~Code() { pcre2_code_free(code); }
};

struct Regex::Scratch {
    pcre2_match_data* data = nullptr;
    pcre2_match_context* context = nullptr;
    // A failure other than "no match" is logged once per object.
    bool reportedFailure = false;

    explicit Scratch(const pcre2_code* code) {
        data = pcre2_match_data_create_from_pattern(code, nullptr);
        context = pcre2_match_context_create(nullptr);
        // The callback is registered rather than a stack, so the stack is picked at match time. A
        // Regex built on one thread and searched on another therefore uses the searching thread's
        // stack.
        pcre2_jit_stack_assign(context, ThreadJitStack, nullptr);
    }
    ~Scratch() {
        pcre2_match_data_free(data);
        pcre2_match_context_free(context);
    }
};

Regex::Regex(std::string_view pattern, RegexOptions opts) : pattern_(pattern) {
    // With PCRE2_MATCH_INVALID_UTF, bad bytes in the text do not make the search fail with a UTF
    // error; a match just cannot span them.
    uint32_t flags = PCRE2_UTF | PCRE2_MATCH_INVALID_UTF;
    if (opts.ignoreCase) flags |= PCRE2_CASELESS;
    if (opts.dotAll) flags |= PCRE2_DOTALL;
    int error = 0;
    PCRE2_SIZE errorOffset = 0;
    pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), flags,
                                     &error, &errorOffset, nullptr);
    if (code == nullptr) {
        Log::Error("Regex: pattern \"{0}\" does not compile at offset {1}: {2}", pattern_, errorOffset,
                   ErrorText(error));
        // Both code_ and scratch_ stay null here. Search tests code_ before it touches scratch_,
        // so the two must be set together.
        return;
    }
    pcre2_jit_compile(code, PCRE2_JIT_COMPLETE);  // without JIT support the interpreter is used
    code_ = std::make_shared<Code>();
    code_->code = code;
    scratch_ = std::make_unique<Scratch>(code);
}

Regex::~Regex() = default;
Regex::Regex(Regex&&) noexcept = default;
Regex& Regex::operator=(Regex&&) noexcept = default;

// Copying a Regex that did not compile gives another that never matches. The copy's failure flag
// starts clear, so it may log a search failure once more.
Regex::Regex(const Regex& other) : pattern_(other.pattern_), code_(other.code_) {
    if (code_) scratch_ = std::make_unique<Scratch>(code_->code);
}

Regex& Regex::operator=(const Regex& other) {
    if (this != &other) {
        // The copy is finished before this object changes, so an exception while copying leaves it
        // as it was.
        Regex copy(other);
        *this = std::move(copy);
    }
    return *this;
}

std::optional<RegexMatch> Regex::Search(std::string_view text, std::size_t start) const {
    // A start equal to the text's size is allowed, because an empty match can sit at the very end.
    if (!code_ || start > text.size()) return std::nullopt;
    auto subject = reinterpret_cast<PCRE2_SPTR>(text.data());
    // The whole text is passed with an offset, not a cut-off tail, so lookbehind sees the bytes
    // before `start` and "^" does not match there just because the search begins there.
    int rc = pcre2_match(code_->code, subject, text.size(), start, 0, scratch_->data, scratch_->context);
    if (rc == PCRE2_ERROR_JIT_STACKLIMIT)
        rc = pcre2_match(code_->code, subject, text.size(), start, PCRE2_NO_JIT, scratch_->data,
                         scratch_->context);
    if (rc < 0) {
        if (rc != PCRE2_ERROR_NOMATCH && !scratch_->reportedFailure) {
            scratch_->reportedFailure = true;
            Log::Error("Regex: search with \"{0}\" failed: {1}", pattern_, ErrorText(rc));
        }
        return std::nullopt;
    }
    uint32_t count = pcre2_get_ovector_count(scratch_->data);
    const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(scratch_->data);
    uint32_t groups = 0;
    pcre2_pattern_info(code_->code, PCRE2_INFO_CAPTURECOUNT, &groups);
    RegexMatch match;
    match.groups.reserve(groups + 1);
    match.offsets.reserve(groups + 1);
    for (uint32_t i = 0; i <= groups; ++i) {
        PCRE2_SIZE from = i < count ? ovector[2 * i] : PCRE2_UNSET;
        PCRE2_SIZE to = i < count ? ovector[2 * i + 1] : PCRE2_UNSET;
        // An unset group has no usable offset, and substr would throw on it. It still gets an
        // entry in both vectors, so group numbers keep matching their indexes.
        if (from == PCRE2_UNSET || to < from) {
            match.groups.emplace_back();
            match.offsets.push_back(std::string_view::npos);
        } else {
            match.groups.push_back(text.substr(from, to - from));
            match.offsets.push_back(from);
        }
    }
    return match;
}

std::vector<RegexMatch> Regex::SearchAll(std::string_view text) const {
    std::vector<RegexMatch> all;
    std::size_t at = 0;
    while (at <= text.size()) {
        std::optional<RegexMatch> m = Search(text, at);
        if (!m) break;
        std::size_t end = m->end();
        // Without this step an empty match would be found at the same place forever. Stepping by a
        // whole character keeps the next start off the middle of a UTF-8 sequence: "x*" on "aé" (3
        // bytes) matches at 0, 1 and 3, then `at` becomes 4 and the loop ends.
        if (m->length() == 0)
            end += end < text.size() ? CharLength(static_cast<unsigned char>(text[end])) : 1;
        all.push_back(std::move(*m));
        at = end;
    }
    return all;
}

std::string Regex::ReplaceAll(std::string_view text, std::string_view replacement) const {
    std::string out;
    out.reserve(text.size());
    std::size_t copied = 0;
    for (const RegexMatch& m : SearchAll(text)) {
        // Matches come in order and do not overlap, so this length cannot go below zero. Replacing
        // "x*" with "-" in "xa" gives "--a-": the match "x", an empty one at 1 and an empty one at
        // 2.
        out.append(text.substr(copied, m.position() - copied));
        out.append(replacement);
        copied = m.end();
    }
    out.append(text.substr(copied));
    return out;
}

// With n matches the result has 2n + 1 pieces: even indexes hold the text between matches, odd
// ones the matches. A text without a match comes back as one piece.
std::vector<std::string> Regex::SplitKeepingMatches(std::string_view text) const {
    std::vector<std::string> pieces;
    std::size_t copied = 0;
    for (const RegexMatch& m : SearchAll(text)) {
        pieces.emplace_back(text.substr(copied, m.position() - copied));
        pieces.emplace_back(m.group(0));
        copied = m.end();
    }
    pieces.emplace_back(text.substr(copied));
    return pieces;
}

}  // namespace engine
