/*
 * Wraps the poppler command-line tools so tests can read back a PDF's pages, fonts, text and
 * images. Each tool runs as a child process through run, which gives empty output on any failure,
 * so a missing or broken file shows up as zero pages or empty lists rather than an error. Line
 * reading is built from pdftotext's word boxes: pdfWords parses them and linesFromWords groups
 * them into lines per page. pdfPageLines then pads the result to pdfinfo's page count so empty
 * pages are kept.
 */
#include "support/pdftext.h"

#include <QProcess>
#include <algorithm>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

// Only standard output is returned. A start over 5 s, a run over 60 s or a nonzero exit all give
// an empty array.
QByteArray run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForStarted(5000) || !p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return p.readAllStandardOutput();
}

} // namespace

// Empty when all four tools are found; otherwise names the missing ones, e.g. "pdffonts not found:
// install poppler-utils ...".
QString missingPdfTools()
{
    QStringList missing;
    for (const char *tool : {"pdftotext", "pdfinfo", "pdftoppm", "pdffonts"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            missing << QString::fromLatin1(tool);
    }
    if (missing.isEmpty())
        return {};
    return missing.join(QStringLiteral(", ")) +
           QStringLiteral(" not found: install poppler-utils (scripts/deps.sh --test)");
}

int pdfPageCount(const QString &pdf)
{
    const QString info = QString::fromUtf8(run(QStringLiteral("pdfinfo"), {pdf}));
    static const QRegularExpression pages(QStringLiteral("Pages:\\s+(\\d+)"));
    // No match, as when pdfinfo fails, gives an empty capture, whose toInt() is 0.
    return pages.match(info).captured(1).toInt();
}

QStringList pdfFonts(const QString &pdf)
{
    // Two heading lines, then one font a line, its name first; an embedded
    // subset's name starts with six letters and "+".
    QStringList fonts;
    const QStringList lines =
        QString::fromUtf8(run(QStringLiteral("pdffonts"), {pdf})).split(QLatin1Char('\n'));
    for (const QString &line : lines.mid(2)) {
        QString name = line.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
        if (name.isEmpty())
            continue;
        // "ABCDEF+Helvetica" has '+' at index 6 and becomes "Helvetica"; names are kept once, in
        // first-seen order.
        if (name.size() > 7 && name.at(6) == QLatin1Char('+'))
            name = name.mid(7);
        if (!fonts.contains(name))
            fonts << name;
    }
    return fonts;
}

QString pdfText(const QString &pdf, int page)
{
    QStringList args{QStringLiteral("-layout")};
    // A page of 0 or less takes the whole document; "-" sends the text to standard output.
    if (page > 0)
        args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l")
             << QString::number(page);
    args << pdf << QStringLiteral("-");
    return QString::fromUtf8(run(QStringLiteral("pdftotext"), args));
}

namespace {

// The printed lines of each page from the words' boxes: words whose middles
// lie within a few points of each other share a line, read left to right and
// joined by one space. Unlike pdftotext's layout text this does not depend on
// how wide the font draws the blanks between texts.
QList<QStringList> linesFromWords(const QList<PdfWord> &words)
{
    // Words are compared with the first word of the current line, not the last. With a first
    // middle at 100, a word at 102.5 joins the line and one at 103.5 starts a new one.
    constexpr double kSameLinePt = 3.0;
    QList<QStringList> pages;
    QList<PdfWord> sorted = words;
    std::stable_sort(sorted.begin(), sorted.end(), [](const PdfWord &a, const PdfWord &b) {
        if (a.page != b.page)
            return a.page < b.page;
        // Comparing y1 + y2 orders by the middle without halving.
        return (a.y1 + a.y2) < (b.y1 + b.y2);
    });
    QList<PdfWord> line;
    auto flush = [&]() {
        if (line.isEmpty())
            return;
        std::stable_sort(line.begin(), line.end(),
                         [](const PdfWord &a, const PdfWord &b) { return a.x1 < b.x1; });
        QStringList texts;
        for (const PdfWord &w : std::as_const(line))
            texts << w.text;
        // Pages without words in between get empty lists so that each line lands at its page's
        // index.
        while (pages.size() < line.first().page)
            pages << QStringList();
        pages[line.first().page - 1] << texts.join(QLatin1Char(' '));
        line.clear();
    };
    for (const PdfWord &w : std::as_const(sorted)) {
        if (!line.isEmpty() &&
            (w.page != line.first().page ||
             qAbs((w.y1 + w.y2) / 2 - (line.first().y1 + line.first().y2) / 2) > kSameLinePt))
            flush();
        line << w;
    }
    flush();
    return pages;
}

} // namespace

QStringList pdfLines(const QString &pdf, int page)
{
    const QList<QStringList> pages = pdfPageLines(pdf);
    if (page > 0)
        return pages.value(page - 1);
    QStringList all;
    for (const QStringList &p : pages)
        all += p;
    return all;
}

QList<QStringList> pdfPageLines(const QString &pdf)
{
    QList<QStringList> pages = linesFromWords(pdfWords(pdf));
    // Empty pages count as well.
    const int count = pdfPageCount(pdf);
    // linesFromWords only reaches the last page holding a word, so trailing blank pages are added
    // here.
    while (pages.size() < count)
        pages << QStringList();
    return pages;
}

QList<PdfWord> pdfWords(const QString &pdf)
{
    const QString xml = QString::fromUtf8(
        run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")}));
    // The "<page " alternative matches each page tag, which counts pages; words seen after the
    // first tag get page 1.
    static const QRegularExpression tag(QStringLiteral(
        "<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    QList<PdfWord> words;
    int page = 0;
    for (auto it = tag.globalMatch(xml); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            ++page;
            continue;
        }
        QString text = m.captured(5);
        // "&amp;" is replaced last, so "&amp;lt;" ends as "&lt;" and not "<".
        text.replace(QLatin1String("&lt;"), QLatin1String("<"))
            .replace(QLatin1String("&gt;"), QLatin1String(">"))
            .replace(QLatin1String("&quot;"), QLatin1String("\""))
            .replace(QLatin1String("&amp;"), QLatin1String("&"));
        words.append({page, m.captured(1).toDouble(), m.captured(2).toDouble(),
                      m.captured(3).toDouble(), m.captured(4).toDouble(), text});
    }
    return words;
}

// first and last are page numbers passed straight to pdftoppm; files are named from prefix by the
// tool.
bool pdfToPng(const QString &pdf, const QString &prefix, int dpi, int first, int last)
{
    QProcess p;
    p.start(QStringLiteral("pdftoppm"),
            {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi),
             QStringLiteral("-f"), QString::number(first), QStringLiteral("-l"),
             QString::number(last), pdf, prefix});
    return p.waitForStarted(5000) && p.waitForFinished(60000) && p.exitCode() == 0;
}
