#include "engine/data/json_reader.h"

#include <set>
#include <vector>

namespace engine::data {
namespace {

// Builds the value through nlohmann's own DOM builder and refuses what designer data must not
// hold, keeping track of the JSON pointer of the value being read.
class CheckedBuilder {
  public:
    using Dom = nlohmann::detail::json_sax_dom_parser<Json>;
    using string_t = Json::string_t;
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using binary_t = Json::binary_t;

    explicit CheckedBuilder(Json& out) : dom_(out, /*allow_exceptions=*/false) {}

    bool null() { return Value() && dom_.null(); }
    bool boolean(bool v) { return Value() && dom_.boolean(v); }
    bool number_integer(number_integer_t v) { return Value() && dom_.number_integer(v); }
    bool number_unsigned(number_unsigned_t v) { return Value() && dom_.number_unsigned(v); }
    bool number_float(number_float_t v, const string_t& s) { return Value() && dom_.number_float(v, s); }
    bool string(string_t& v) {
        if (!Value()) return false;
        if (v.find('\0') != string_t::npos) return Fault("expected a string without NUL characters");
        return dom_.string(v);
    }
    bool binary(binary_t& v) { return Value() && dom_.binary(v); }
    bool start_object(std::size_t n) {
        if (!Value() || !Deeper()) return false;
        frames_.push_back({false, 0, {}, {}});
        return dom_.start_object(n);
    }
    bool key(string_t& k) {
        Frame& f = frames_.back();
        f.key = k;
        if (k.find('\0') != string_t::npos) return Fault("expected a key without NUL characters");
        if (!f.keys.insert(k).second) return Fault("expected each key once in an object, got this one again");
        return dom_.key(k);
    }
    bool end_object() {
        frames_.pop_back();
        return dom_.end_object();
    }
    bool start_array(std::size_t n) {
        if (!Value() || !Deeper()) return false;
        frames_.push_back({true, 0, {}, {}});
        return dom_.start_array(n);
    }
    bool end_array() {
        frames_.pop_back();
        return dom_.end_array();
    }
    bool parse_error(std::size_t byte, const std::string& token, const nlohmann::detail::exception& e) {
        errorByte = byte;
        if (e.id == 406) {  // a number the lexer read but a double cannot hold
            pendingInArray_ = true;
            return Fault("expected a number within the range of a double, got " + Excerpt(token));
        }
        syntax = e.what();
        return false;
    }
    bool is_errored() const { return !fault.empty() || !syntax.empty(); }

    std::string fault;   // a refused value: "<pointer>: expected ..."
    std::string syntax;  // the parser's message for a syntax error
    std::size_t errorByte = 0;

  private:
    struct Frame {
        bool array;
        std::size_t next;  // arrays: index of the next element
        std::string key;   // objects: the last key read
        std::set<std::string> keys;
    };

    // A value starts: in an array it takes the next index.
    bool Value() {
        if (!frames_.empty() && frames_.back().array) ++frames_.back().next;
        return true;
    }
    bool Deeper() {
        if (static_cast<int>(frames_.size()) < kMaxJsonDepth) return true;
        return Fault("expected at most " + std::to_string(kMaxJsonDepth) + " levels of nesting");
    }
    static std::string Excerpt(const std::string& s) { return s.size() > 40 ? s.substr(0, 37) + "..." : s; }
    std::string Pointer() const {
        std::string p;
        for (std::size_t i = 0; i < frames_.size(); ++i) {
            const Frame& f = frames_[i];
            p += '/';
            if (f.array) {
                // The element being read: the last one started, or, for a number the lexer
                // refused before it could start, the next one.
                const bool notStarted = pendingInArray_ && i + 1 == frames_.size();
                p += std::to_string(notStarted || f.next == 0 ? f.next : f.next - 1);
            } else {
                for (char c : f.key)
                    p += c == '~' ? std::string("~0") : c == '/' ? std::string("~1") : std::string(1, c);
            }
        }
        return p.empty() ? "/" : p;
    }
    bool Fault(std::string what) {
        if (fault.empty()) fault = Pointer() + ": " + std::move(what);
        return false;
    }

    Dom dom_;
    std::vector<Frame> frames_;
    bool pendingInArray_ = false;
};

std::pair<std::size_t, std::size_t> LineAndColumn(std::string_view text, std::size_t byte) {
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i + 1 < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return {line, column};
}

// nlohmann's message, from "syntax error" on; with `mask`, the quote after "last read: " is
// replaced by its length.
std::string SyntaxMessage(std::string what, bool mask) {
    if (auto p = what.find("syntax error"); p != std::string::npos) what = what.substr(p);
    const std::string lead = "last read: '";
    if (auto p = what.find(lead); p != std::string::npos) {
        const auto start = p + lead.size();
        const auto end = what.find("'", start) == std::string::npos ? what.size() : what.rfind('\'');
        const std::size_t length = end > start ? end - start : 0;
        if (mask)
            what = what.substr(0, p) + "last read: " + std::to_string(length) + " characters (hidden)" +
                   (end < what.size() ? what.substr(end + 1) : "");
        else if (length > 40)
            what = what.substr(0, start) + what.substr(start, 37) + "..." + what.substr(end);
    }
    return what;
}

}  // namespace

Result<Json> ParseDesignerJson(std::string_view text, const std::string& display, bool maskExcerpt) {
    Json out;
    CheckedBuilder builder(out);
    const bool ok = Json::sax_parse(text, &builder, nlohmann::detail::input_format_t::json, /*strict=*/true,
                                    /*ignore_comments=*/true);
    if (!builder.fault.empty()) return Error{display + ": " + builder.fault};
    if (!ok || !builder.syntax.empty()) {
        const auto [line, column] = LineAndColumn(text, builder.errorByte);
        return Error{display + ": line " + std::to_string(line) + ", column " + std::to_string(column) +
                     ": expected valid JSON (" + SyntaxMessage(builder.syntax, maskExcerpt) + ")"};
    }
    return out;
}

}  // namespace engine::data
