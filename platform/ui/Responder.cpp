/*
 * Constructed responders form a stack through the installed pointer and each one's previous_. The
 * file loader turns responder lines into box expectations and modal answers, and the seam's calls
 * consume them, log each shown box or modal to boxes_ or modals_ and append a record line.
 * Failures are collected and recorded, then passed to the handler or to standard error. The
 * escaping functions keep tabs and line breaks out of the fields of record and responder lines.
 */
#include "platform/ui/Responder.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/rtl/Exception.h"
#include "platform/ui/GuestCopy.h"

namespace ui {

namespace {

// Top of the stack of responders constructed in this process; each keeps the one below it in
// previous_.
TScriptedResponder* installed = nullptr;

std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        const size_t tab = line.find('\t', start);
        // Every tab ends a field, so empty fields are kept and at least one field is always
        // returned: "box", tab, tab, "x" gives {"box", "", "x"}, and "" gives {""}, which lets
        // LoadFile read fields[0] without a size check.
        fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) return fields;
        start = tab + 1;
    }
}

std::string ButtonsText(const std::vector<TModalResult>& buttons) {
    std::string text;
    for (TModalResult b : buttons) text += (text.empty() ? "" : ",") + ModalResultName(b);
    return text;
}

}  // namespace

std::string EscapeField(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '\r':
                out += "\\r";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\\':
                out += "\\\\";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string UnescapeField(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        switch (text[++i]) {
            case 'r':
                out += '\r';
                break;
            case 'n':
                out += '\n';
                break;
            case 't':
                out += '\t';
                break;
            // A backslash before any other character gives that character, so an escaped backslash
            // yields one backslash and an unknown escape just drops the backslash.
            default:
                out += text[i];
        }
    }
    return out;
}

TScriptedResponder::TScriptedResponder(FailureHandler onFailure) : onFailure_(std::move(onFailure)) {
    previous_ = installed;
    installed = this;
}

TScriptedResponder::~TScriptedResponder() {
    // Only the top of the stack restores its predecessor; a responder destroyed out of order
    // leaves the installed one in place.
    if (installed == this) installed = previous_;
}

std::unique_ptr<TScriptedResponder> TScriptedResponder::LoadFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw rtl::Exception("Cannot open responder file " + path);
    auto responder = std::make_unique<TScriptedResponder>();
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // Drops the carriage return that getline leaves at the end of lines in files with CRLF
        // line ends.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        const auto fields = SplitTabs(line);
        TModalResult answer = mrNone;
        const auto bad = [&] {
            return rtl::Exception("Responder file " + path + " line " + std::to_string(number) + ": " + line);
        };
        if (fields[0] == "box" && (fields.size() == 2 || fields.size() == 3)) {
            if (!ParseModalResult(fields[1], answer)) throw bad();
            auto& expectation = responder->ExpectBox(answer);
            if (fields.size() == 3) expectation.WithText(UnescapeField(fields[2]));
        } else if (fields[0] == "modal" && (fields.size() == 3 || fields.size() == 4)) {
            // The class name must not be empty; a fourth field is the value, and with only three
            // fields nothing is put into the dialog, even when the subject is a
            // TScriptedValueTarget.
            if (fields[1].empty() || !ParseModalResult(fields[2], answer)) throw bad();
            const std::string value = fields.size() == 4 ? UnescapeField(fields[3]) : std::string();
            const bool hasValue = fields.size() == 4;
            responder->AnswerModal(fields[1], [answer, value, hasValue](QObject& subject) {
                if (auto* target = dynamic_cast<TScriptedValueTarget*>(&subject); target && hasValue)
                    target->SetScriptedValue(value);
                return answer;
            });
        } else {
            throw bad();
        }
    }
    // What the program shows is appended to the file's name plus ".out", so "r.txt" records into
    // "r.txt.out".
    responder->SetRecordFile(path + ".out");
    return responder;
}

TBoxExpectation& TScriptedResponder::ExpectBox(TModalResult answer) {
    expected_.push_back(TBoxExpectation{});
    expected_.back().Answer = answer;
    return expected_.back();
}

void TScriptedResponder::AnswerModal(const std::string& className, ModalAnswer answer) {
    modalAnswers_[className] = std::move(answer);
}

void TScriptedResponder::AnswerModal(const std::string& className, TModalResult answer) {
    AnswerModal(className, [answer](QObject&) { return answer; });
}

TModalResult TScriptedResponder::AnswerBox(const TBoxInfo& box) {
    TModalResult answer = box.DefaultButton;
    if (expected_.empty()) {
        Fail("unexpected message box [" + box.Caption + "]: " + box.Text);
    } else {
        // The expectation is copied and removed before WhileShown runs, so a box shown from within
        // it takes the next expectation. The answer is the expectation's even when the box does
        // not match.
        const TBoxExpectation expectation = expected_.front();
        expected_.pop_front();
        std::string mismatch;
        if (expectation.Text && *expectation.Text != box.Text)
            mismatch +=
                " text \"" + EscapeField(box.Text) + "\" instead of \"" + EscapeField(*expectation.Text) + "\";";
        if (expectation.Caption && *expectation.Caption != box.Caption)
            mismatch += " caption \"" + box.Caption + "\" instead of \"" + *expectation.Caption + "\";";
        if (expectation.Type && *expectation.Type != box.Type)
            mismatch += " type " + TypeName(box.Type) + " instead of " + TypeName(*expectation.Type) + ";";
        if (expectation.Buttons && *expectation.Buttons != box.Buttons)
            mismatch +=
                " buttons " + ButtonsText(box.Buttons) + " instead of " + ButtonsText(*expectation.Buttons) + ";";
        answer = expectation.Answer;
        if (expectation.WhileShown) expectation.WhileShown();
        if (!mismatch.empty()) Fail("message box [" + box.Caption + "] " + box.Text + " does not match:" + mismatch);
    }
    boxes_.push_back({box, answer, false});
    Record("box\t" + TypeName(box.Type) + "\t" + EscapeField(box.Caption) + "\t" + EscapeField(box.Text) + "\t" +
           ModalResultName(answer));
    return answer;
}

void TScriptedResponder::NoteUnattendedBox(const TBoxInfo& box, TModalResult answer) {
    boxes_.push_back({box, answer, true});
    Record("box\t" + TypeName(box.Type) + "\t" + EscapeField(box.Caption) + "\t" + EscapeField(box.Text) + "\t" +
           ModalResultName(answer) + "\tunattended");
}

TModalResult TScriptedResponder::AnswerModal(const std::string& className, const std::string& caption,
                                             QObject& subject) {
    // A class with no answer fails and gets mrCancel, but it is still logged and recorded like an
    // answered one.
    TModalResult answer = mrCancel;
    const auto it = modalAnswers_.find(className);
    if (it == modalAnswers_.end()) {
        Fail("unexpected modal " + className + " [" + caption + "]");
    } else {
        answer = it->second(subject);
    }
    modals_.push_back({className, caption, answer});
    Record("modal\t" + className + "\t" + EscapeField(caption) + "\t" + ModalResultName(answer));
    return answer;
}

void TScriptedResponder::NoteUnanswered(const std::string& caption, const std::string& className) {
    Record("unanswered\t" + className + "\t" + EscapeField(caption));
}

void TScriptedResponder::Fail(const std::string& message) {
    failures_.push_back(message);
    Record("fail\t" + EscapeField(message));
    if (onFailure_) {
        onFailure_(message);
    } else {
        std::fprintf(stderr, "Responder: %s\n", message.c_str());
        std::fflush(stderr);
    }
}

void TScriptedResponder::Record(const std::string& line) {
    // LoadFile sets a record file; a responder constructed directly writes nothing until
    // SetRecordFile is called.
    if (recordFile_.empty()) return;
    // One whole line per write, flushed at once: the record survives a process that ends abruptly.
    std::ofstream out(recordFile_, std::ios::app | std::ios::binary);
    out << line << '\n';
}

TScriptedResponder* CurrentResponder() {
    // An installed responder always wins; in a guest copy the file is never loaded, so the answer
    // may be null.
    if (installed || IsGuestCopy()) return installed;
    static bool loaded = false;
    static std::unique_ptr<TScriptedResponder> fromFile;
    // The file is tried only on the first call, even when loading throws. The loaded responder
    // installs itself in its constructor, so later calls find it through installed.
    if (!loaded) {
        loaded = true;
        if (const char* path = std::getenv("HORALIS_RESPONDER"); path && *path) {
            fromFile = TScriptedResponder::LoadFile(path);
            return fromFile.get();
        }
    }
    return installed;
}

}  // namespace ui
