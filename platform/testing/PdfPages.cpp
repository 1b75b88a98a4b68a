/*
 * Reads PDF files back by running the poppler command-line tools and parsing what they print, one
 * whole run per question asked.
 */
#include "platform/testing/PdfPages.h"

#include <QProcess>
#include <QStringList>
#include <cstdlib>

namespace testsupport {
namespace {

std::string Run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    // A run that has not finished after 60 s answers "", the same as one that prints nothing.
    if (!process.waitForFinished(60000)) return {};
    return process.readAllStandardOutput().toStdString();
}

}  // namespace

bool PdfToolsInstalled() {
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-v")});
    // The tools count as installed when pdftotext starts. Its version output is not read.
    const bool started = process.waitForStarted(10000);
    process.waitForFinished(10000);
    return started;
}

int PdfPageCount(const std::string& pdf) {
    const std::string info = Run(QStringLiteral("pdfinfo"), {QString::fromStdString(pdf)});
    const size_t at = info.find("Pages:");
    // The count is parsed from the text after "Pages:", with the surrounding spaces skipped by
    // `stoi`.
    return at == std::string::npos ? -1 : std::stoi(info.substr(at + 6));
}

std::string PdfText(const std::string& pdf) {
    return Run(QStringLiteral("pdftotext"), {QString::fromStdString(pdf), QStringLiteral("-")});
}

std::vector<int> PdfPageNumbers(const std::string& pdf) {
    std::vector<int> numbers;
    const int pages = PdfPageCount(pdf);
    // Each page is extracted on its own, from page p to page p. A page reading "Page 3 of 5" gives
    // 3, and no digits after "Page " give 0.
    for (int p = 1; p <= pages; ++p) {
        const QString page = QString::number(p);
        const std::string text = Run(
            QStringLiteral("pdftotext"),
            {QStringLiteral("-f"), page, QStringLiteral("-l"), page, QString::fromStdString(pdf), QStringLiteral("-")});
        const size_t at = text.find("Page ");
        numbers.push_back(at == std::string::npos ? 0 : std::atoi(text.c_str() + at + 5));
    }
    return numbers;
}

}  // namespace testsupport
