// The export destinations: a disk file, an application started with the file's full path, and mail
// handed to the system's sendmail interface as a MIME message with the file attached.
#include <stdlib.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QRandomGenerator>
#include <filesystem>
#include <memory>

#include "platform/report/ECrpeError.h"
#include "platform/report/Export.h"
#include "platform/report/TCrpe.h"
#include "platform/win/AtomicFile.h"
#include "platform/win/IniFile.h"
#include "platform/win/Paths.h"
#include "platform/win/Processes.h"

namespace report {

namespace {

namespace fs = std::filesystem;
using Destination = TCrpeExportDestination;

// Used when HORALIS.INI has no Sendmail entry in its Mail section.
constexpr const char* kDefaultSendmail = "/usr/sbin/sendmail";
// Counted in characters, not bytes: a multi-byte UTF-8 character counts once.
constexpr size_t kAttachmentNameLength = 64;

// Every failure in this file is raised as ceOutput.
[[noreturn]] void Fail(const std::string& text) { throw ECrpeError(TCrpeErrorNumber::ceOutput, text); }

// Both mail destinations go through the same sendmail path; toVIM differs only in also using BCC.
bool IsMail(const TCrpeExportOptions& options) {
    return options.Destination == Destination::toMAPI || options.Destination == Destination::toVIM;
}

// The addresses of a list: ";" and "," both separate them; blanks around them are dropped.
std::vector<std::string> Addresses(const std::string& list) {
    // Empty or blank-only parts are dropped, so "a@x; ,b@y " gives ["a@x", "b@y"], and a list of
    // only separators gives none.
    std::vector<std::string> addresses;
    std::string current;
    auto flush = [&] {
        const size_t first = current.find_first_not_of(" \t");
        if (first != std::string::npos)
            addresses.push_back(current.substr(first, current.find_last_not_of(" \t") - first + 1));
        current.clear();
    };
    for (char c : list) {
        if (c == ';' || c == ',')
            flush();
        else
            current += c;
    }
    // Takes the address after the last separator, or the whole list when it has no separator.
    flush();
    return addresses;
}

std::string JoinAddresses(const std::vector<std::string>& addresses) {
    std::string out;
    // Joined with ", " and no trailing separator.
    for (const std::string& address : addresses) out += (out.empty() ? "" : ", ") + address;
    return out;
}

// A header text outside ASCII goes as one RFC 2047 encoded word.
std::string HeaderText(const std::string& text) {
    // Any byte of 0x80 or above makes the whole text one encoded word. Pure ASCII, including an
    // empty subject, passes unchanged.
    for (unsigned char c : text)
        if (c >= 0x80) return "=?UTF-8?B?" + QByteArray::fromStdString(text).toBase64().toStdString() + "?=";
    return text;
}

std::string Base64Lines(const std::string& bytes) {
    const std::string all = QByteArray::fromStdString(bytes).toBase64().toStdString();
    std::string out;
    // Base64 is cut into lines of 76 characters, each ending in "\n"; empty content gives an empty
    // string.
    for (size_t at = 0; at < all.size(); at += 76) out += all.substr(at, 76) + "\n";
    return out;
}

// The full path of a file destination's name: Windows paths through the drive mapping, a relative
// name from the current folder.
std::string ExportPath(const TCrpeExportOptions& options) {
    // Rejected before any path mapping, so an empty name never resolves to the current folder.
    if (options.FileName.empty()) Fail("Export file name is empty");
    // MapPath handles Windows names, absolute() resolves a relative result from the current
    // folder, and lexically_normal drops "." and ".." by text alone.
    return fs::absolute(win::MapPath(options.FileName)).lexically_normal().string();
}

void WriteExportFile(const std::string& path, const std::string& content) {
    try {
        // Any std::exception from the atomic write becomes "Export failed: <what>".
        win::WriteFileAtomic(path, content);
    } catch (const std::exception& error) {
        Fail(std::string("Export failed: ") + error.what());
    }
}

// A private folder under the system's temporary folder, removed with everything in it at the end of
// the scope.
class PrivateFolder {
public:
    PrivateFolder() {
        // mkdtemp replaces the XXXXXX with unique characters and creates the folder for its owner
        // only.
        std::string pattern = QDir::tempPath().toStdString() + "/horalis-mail-XXXXXX";
        if (!mkdtemp(pattern.data()))
            Fail("Mail cannot be sent: no temporary folder in " + QDir::tempPath().toStdString());
        path_ = pattern;
    }
    ~PrivateFolder() {
        // Errors are ignored so the destructor never throws while an export error is already
        // unwinding.
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    // Copying is deleted so two objects never remove the same folder.
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// The profile is read on each send.
std::string MailProgram() { return win::TIniFile("HORALIS.INI").ReadString("Mail", "Sendmail", kDefaultSendmail); }

std::string MimeMessage(const TCrpeExportOptions& options, const std::string& title, const std::string& fileName,
                        const std::string& content) {
    // A random 64-bit number in hex makes it unlikely that the boundary also appears in the title
    // or the attachment.
    const std::string boundary =
        "=_horalis_" + QString::number(QRandomGenerator::global()->generate64(), 16).toStdString();
    std::string message;
    // Empty lists write no header.
    if (auto to = Addresses(options.To); !to.empty()) message += "To: " + JoinAddresses(to) + "\n";
    if (auto cc = Addresses(options.CC); !cc.empty()) message += "Cc: " + JoinAddresses(cc) + "\n";
    // Bcc goes out only for toVIM, the same rule CheckExportDestination uses when it counts
    // recipients.
    if (options.Destination == Destination::toVIM)
        if (auto bcc = Addresses(options.BCC); !bcc.empty()) message += "Bcc: " + JoinAddresses(bcc) + "\n";
    // Subject is always written, even when empty.
    message += "Subject: " + HeaderText(options.Subject) + "\n";
    message += "MIME-Version: 1.0\n";
    message += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\n\n";
    message += "--" + boundary + "\n";
    message += "Content-Type: text/plain; charset=utf-8\nContent-Transfer-Encoding: 8bit\n\n";
    // The title goes raw into the UTF-8 body.
    message += "The report \"" + title + "\" is attached as " + fileName + ".\n";
    message += "--" + boundary + "\n";
    message += "Content-Type: application/octet-stream; name=\"" + fileName + "\"\n";
    message += "Content-Disposition: attachment; filename=\"" + fileName + "\"\n";
    message += "Content-Transfer-Encoding: base64\n\n";
    message += Base64Lines(content);
    message += "--" + boundary + "--\n";
    return message;
}

// The attachment is written to disk first, then sendmail -t -i reads the whole message on its
// input. -t takes the recipients from the headers, and -i keeps a line holding only "." from
// ending the message.
void SendMail(const std::string& content, const std::string& title, const TCrpeExportOptions& options) {
    const std::string program = MailProgram();
    std::unique_ptr<PrivateFolder> folder;
    std::string path;
    // Without a FileName the file lives in a private folder; the unique_ptr removes it when
    // SendMail returns or throws. A given FileName is written at its export path and stays there.
    if (options.FileName.empty()) {
        folder = std::make_unique<PrivateFolder>();
        path = folder->Path() + "/" + AttachmentName(title, ExportExtension(options));
    } else {
        path = ExportPath(options);
    }
    WriteExportFile(path, content);
    win::ProgramStart start;
    start.program = program;
    start.arguments = {"-t", "-i"};
    // A name given in the profile can hold anything; in the part's headers it must not end its quotes or
    // its line.
    std::string shown = fs::path(path).filename().string();
    // The attachment is written under the real path; only the name shown in the headers is
    // altered.
    for (char& c : shown)
        if (c == '"' || c == '\\' || c == '\r' || c == '\n') c = '_';
    start.input = MimeMessage(options, title, shown, content);
    win::ProcessError error;
    // The call blocks until the mail program ends. A negative result is treated as the program not
    // starting, any other nonzero result as its exit status.
    const int status = win::CreateProcess(start, win::ProcessWait::Blocking, {}, &error);
    if (status < 0) Fail("Mail cannot be sent: no mail program " + program);
    if (status != 0)
        Fail("Mail cannot be sent: the mail program " + program + " ended with status " + std::to_string(status));
}

}  // namespace

// Walks the title as UTF-8: a lead byte of 0xC0 or above skips the whole 2–4 byte sequence as one
// character. For example, "Q1 Sales/€" with ".csv" becomes "Q1 Sales__.csv", since "/" and the
// 3-byte "€" each give one "_".
std::string AttachmentName(const std::string& title, const std::string& extension) {
    std::string name;
    size_t characters = 0;
    for (size_t at = 0; at < title.size() && characters < kAttachmentNameLength; ++characters) {
        const unsigned char c = static_cast<unsigned char>(title[at]);
        size_t length = 1;
        if (c >= 0xC0) length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ' ||
                           c == '-' || c == '_';
        name += plain ? static_cast<char>(c) : '_';
        at += length;
    }
    // Every character yields one output character, so only an empty title ends up as "Report".
    if (name.empty()) name = "Report";
    return name + extension;
}

void CheckExportDestination(const TCrpeExportOptions& options) {
    // Exchange folders are refused for every export, before the mail checks.
    if (options.Destination == Destination::toExchangeFolder) Fail("Export destination not supported: Exchange folder");
    if (!IsMail(options)) return;
    const bool vim = options.Destination == Destination::toVIM;
    // BCC counts as a recipient only for toVIM, because MimeMessage writes Bcc only then.
    if (Addresses(options.To).empty() && Addresses(options.CC).empty() && (!vim || Addresses(options.BCC).empty()))
        Fail("Mail cannot be sent: no recipient");
    // All four fields are checked for line breaks, BCC even for toMAPI, so no value can add a
    // header line.
    const std::pair<const char*, const std::string*> headers[] = {
        {"To", &options.To}, {"CC", &options.CC}, {"BCC", &options.BCC}, {"subject", &options.Subject}};
    for (const auto& [name, value] : headers)
        if (value->find_first_of("\r\n") != std::string::npos)
            Fail(std::string("Mail cannot be sent: the ") + name + " holds a line break");
}

void DeliverExport(const std::string& content, const std::string& title, const TCrpeExportOptions& options) {
    // Checking first means a bad destination fails before any file is written.
    CheckExportDestination(options);
    switch (options.Destination) {
        case Destination::toFile:
            WriteExportFile(ExportPath(options), content);
            return;
        case Destination::toApplication: {
            const std::string path = ExportPath(options);
            WriteExportFile(path, content);
            win::ProgramStart start;
            start.program = options.AppName;
            // The full path is the only argument. ProcessWait::None does not wait, so the
            // application's exit status is never seen.
            start.arguments = {path};
            win::ProcessError error;
            if (options.AppName.empty() || win::CreateProcess(start, win::ProcessWait::None, {}, &error) < 0)
                Fail("Application cannot be started: " + options.AppName +
                     (error.text.empty() ? std::string() : " (" + error.text + ")"));
            return;
        }
        case Destination::toMAPI:
        case Destination::toVIM:
            SendMail(content, title, options);
            return;
        case Destination::toExchangeFolder:
            // Never reached with this value, since CheckExportDestination has already raised.
            break;
    }
}

}  // namespace report
