// The server's translation of a statement keeps its meaning: SQL-like text
// built from the input, read as SQLite reads it and translated, must read
// on the server as the same tokens: every literal and name as written (names
// in lower case), every place where a place was, and only the rewrites the
// translation makes (LIKE, TRUE, FALSE, IS, RETURNING) beside them.
#include "store/dialect.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

enum class Kind
{
    Word,
    Name,
    Literal,
    Place,
    Number,
    Comment,
    Other
};

struct Token
{
    Kind kind;
    QString text;
    bool operator==(const Token &o) const
    {
        // Comments mean nothing; only that one stands there.
        return kind == o.kind && (kind == Kind::Comment || text == o.text);
    }
};

bool isWordStart(QChar c)
{
    return c.isLetter() || c == u'_';
}

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Reads text as one of the engines does; false when a literal, name or
// comment is left open (the statement fails on both engines then).
bool lex(const QString &s, bool server, std::vector<Token> &out)
{
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == u'-' && i + 1 < n && s[i + 1] == u'-') {
            qsizetype e = s.indexOf(u'\n', i);
            e = e < 0 ? n : e;
            out.push_back({Kind::Comment, {}});
            i = e;
        } else if (c == u'/' && i + 1 < n && s[i + 1] == u'*') {
            qsizetype j = i + 2;
            int depth = 1;
            while (j < n && depth > 0) {
                if (s[j] == u'*' && j + 1 < n && s[j + 1] == u'/') {
                    --depth;
                    j += 2;
                } else if (server && s[j] == u'/' && j + 1 < n && s[j + 1] == u'*') {
                    ++depth;
                    j += 2;
                } else {
                    ++j;
                }
            }
            if (depth > 0)
                return false;
            out.push_back({Kind::Comment, {}});
            i = j;
        } else if (c == u'\'' || c == u'"') {
            qsizetype j = i + 1;
            for (;;) {
                if (j >= n)
                    return false;
                if (s[j] == c) {
                    if (j + 1 < n && s[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            out.push_back({c == u'\'' ? Kind::Literal : Kind::Name, s.mid(i, j + 1 - i)});
            i = j + 1;
        } else if (!server && c == u'?') {
            qsizetype j = i + 1;
            while (j < n && isAsciiDigit(s[j]))
                ++j;
            // SQLite refuses "?0" and places above its highest.
            if (j > i + 1 && (j - i > 6 || s.mid(i + 1, j - i - 1).toInt() < 1 ||
                              s.mid(i + 1, j - i - 1).toInt() > 32766))
                return false;
            out.push_back({Kind::Place, s.mid(i, j - i)});
            i = j;
        } else if (!server && c == u':' && i + 1 < n && isWordStart(s[i + 1])) {
            qsizetype j = i + 1;
            while (j < n && (isWordChar(s[j]) || s[j] == u'$'))
                ++j;
            out.push_back({Kind::Place, s.mid(i, j - i)});
            i = j;
        } else if (server && c == u'$' && i + 1 < n && isAsciiDigit(s[i + 1])) {
            qsizetype j = i + 1;
            while (j < n && isAsciiDigit(s[j]))
                ++j;
            out.push_back({Kind::Place, s.mid(i, j - i)});
            i = j;
        } else if (isWordStart(c)) {
            qsizetype j = i + 1;
            // Both engines take "$" inside a name.
            while (j < n && (isWordChar(s[j]) || s[j] == u'$'))
                ++j;
            const QString word = s.mid(i, j - i);
            // E'..', B'..', X'..', N'..': the server's own kinds of literal.
            if (server && j < n && s[j] == u'\'' &&
                QStringList{u"E"_s, u"B"_s, u"X"_s, u"N"_s}.contains(word.toUpper())) {
                out.push_back({Kind::Other, u"prefixed literal"_s});
                return true;
            }
            out.push_back({Kind::Word, word});
            i = j;
        } else if (c.isDigit()) {
            qsizetype j = i + 1;
            while (j < n && (isWordChar(s[j]) || s[j] == u'.'))
                ++j;
            out.push_back({Kind::Number, s.mid(i, j - i)});
            i = j;
        } else if (!server && c == u'$') {
            return false; // SQLite's "$name" places are not written here
        } else {
            out.push_back({Kind::Other, QString(c)});
            ++i;
        }
    }
    return true;
}

bool is(const Token &t, const char16_t *word)
{
    return t.kind == Kind::Word && t.text.compare(QStringView(word), Qt::CaseInsensitive) == 0;
}

// What the server should read for what SQLite reads, with the places as
// the translation numbered them.
std::vector<Token> expected(const std::vector<Token> &in, const QStringList &places)
{
    std::vector<Token> out;
    int next = 0; // the highest place so far
    QStringList named;
    for (size_t k = 0; k < in.size(); ++k) {
        const Token &t = in[k];
        if (t.kind == Kind::Place) {
            int place;
            if (t.text.startsWith(u':')) {
                const qsizetype at = places.indexOf(t.text);
                place = at < 0 ? -1 : int(at) + 1;
            } else if (t.text.size() > 1) {
                place = t.text.mid(1).toInt();
            } else {
                place = next + 1;
            }
            next = std::max(next, place);
            out.push_back({Kind::Place, u"$"_s + QString::number(place)});
        } else if (t.kind == Kind::Name) {
            out.push_back({Kind::Name, t.text.toLower()});
        } else if (is(t, u"LIKE")) {
            out.push_back({Kind::Word, u"ILIKE"_s});
        } else if (is(t, u"TRUE") || is(t, u"FALSE")) {
            out.push_back({Kind::Number, is(t, u"TRUE") ? u"1"_s : u"0"_s});
        } else if (is(t, u"IS")) {
            // IS compares any two values, as SQLite's does.
            size_t after = k + 1;
            const bool negated = after < in.size() && is(in[after], u"NOT");
            if (negated)
                ++after;
            const bool plain =
                after < in.size() && (is(in[after], u"NULL") || is(in[after], u"DISTINCT"));
            out.push_back(t);
            if (!plain) {
                if (!negated)
                    out.push_back({Kind::Word, u"NOT"_s});
                out.push_back({Kind::Word, u"DISTINCT"_s});
                out.push_back({Kind::Word, u"FROM"_s});
                k = after - 1;
            }
        } else {
            out.push_back(t);
        }
    }
    return out;
}

const char16_t *const kWords[] = {u"SELECT",  u"FROM",     u"WHERE",        u"LIKE",
                                  u"IS",      u"NOT",      u"NULL",         u"TRUE",
                                  u"FALSE",   u"DISTINCT", u"INSERT",       u"INTO",
                                  u"Pending", u"Accounts", u"FR",           u"O",
                                  u"x",       u"E",        u"AND",          u"RETURNING",
                                  u"rowid",   u"_a1",      u"\u00e9t\u00e9"};
const char16_t *const kNames[] = {u"Pattern", u"a", u"ID1", u"_x"};
const char16_t kInner[] = u"aZ?:$'\" -/*\u00e9";
const char16_t kOperators[] = u"=<>(),.;*+-/%|";

// SQL-like text from the input's bytes, one token per byte and its followers.
QString build(const uint8_t *data, size_t size)
{
    QString s;
    size_t i = 0;
    const auto byte = [&]() -> unsigned { return i < size ? data[i++] : 0; };
    const auto inner = [&](QChar quote) {
        const unsigned length = byte() % 7;
        QString text;
        for (unsigned k = 0; k < length; ++k) {
            const QChar c = kInner[byte() % (std::size(kInner) - 1)];
            text += c;
            if (c == quote)
                text += c; // doubled inside, as both engines take it
        }
        return text;
    };
    while (i < size) {
        const unsigned b = byte();
        switch (b % 14) {
        case 0:
            s += QStringLiteral("\"") + inner(u'"') + u'"';
            break;
        case 1:
            s += QStringLiteral("'") + inner(u'\'') + u'\'';
            break;
        case 2:
            s += u'?';
            break;
        case 3:
            s += u'?' + QString::number(1 + byte() % 99);
            break;
        case 4:
            s += u':' + QString::fromUtf16(kNames[byte() % std::size(kNames)]);
            break;
        case 5:
            s += QString::number(byte() % 1000);
            if (byte() % 2)
                s += u'.' + QString::number(byte() % 10);
            break;
        case 6:
            s += kOperators[byte() % (std::size(kOperators) - 1)];
            break;
        case 7:
            s += byte() % 2 ? u' ' : u'\n';
            break;
        case 8:
            s += QStringLiteral("--") + inner(u'\n').remove(u'\n') + u'\n';
            break;
        case 9: {
            QString text = inner(u'\0');
            while (text.contains(u"*/"_s))
                text.remove(u"*/"_s);
            s += u"/*"_s + text + u"*/"_s;
            break;
        }
        default:
            s += QString::fromUtf16(kWords[byte() % std::size(kWords)]);
            break;
        }
    }
    return s;
}

[[noreturn]] void fail(const QString &in, const QString &out, const char *why)
{
    fprintf(stderr, "%s\n  sql:    %s\n  server: %s\n", why, qUtf8Printable(in),
            qUtf8Printable(out));
    abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString sql = build(data, size);
    std::vector<Token> in;
    if (!lex(sql, false, in))
        return 0;
    const store::dialect::ServerText text = store::dialect::serverText(sql);
    // "SELECT * FROM Table" is spelt out field by field: another statement.
    static const QRegularExpression star(u"^\\s*SELECT\\s+\\*\\s+FROM\\s"_s,
                                         QRegularExpression::CaseInsensitiveOption);
    if (star.match(sql).hasMatch())
        return 0;
    std::vector<Token> out;
    if (!lex(text.sql, true, out))
        fail(sql, text.sql, "the server's text leaves a literal, name or comment open");
    std::vector<Token> want = expected(in, text.places);
    const auto firstWord =
        std::find_if(in.begin(), in.end(), [](const Token &t) { return t.kind == Kind::Word; });
    if (out != want && firstWord != in.end() && is(*firstWord, u"INSERT")) {
        // An INSERT into one of our tables returns the row's number.
        while (!want.empty() && want.back().kind == Kind::Other && want.back().text == u";")
            want.pop_back();
        want.push_back({Kind::Word, u"RETURNING"_s});
        want.push_back({Kind::Word, u"rowid"_s});
    }
    if (out != want) {
        for (size_t k = 0; k < std::max(out.size(), want.size()); ++k) {
            const QString o = k < out.size() ? out[k].text : u"(none)"_s;
            const QString w = k < want.size() ? want[k].text : u"(none)"_s;
            if (k >= out.size() || k >= want.size() || !(out[k] == want[k])) {
                fprintf(stderr, "token %zu: server reads [%s], should read [%s]\n", k,
                        qUtf8Printable(o), qUtf8Printable(w));
                break;
            }
        }
        fail(sql, text.sql, "the server reads other tokens");
    }
    // The row number asked for is asked for, not commented out.
    if (text.sql.endsWith(u"RETURNING rowid") && !sql.endsWith(u"RETURNING rowid") &&
        (out.size() < 2 || !is(out[out.size() - 2], u"RETURNING")))
        fail(sql, text.sql, "RETURNING went into a comment");
    // Every place has its binding: a name for a named one, none for "?".
    for (const Token &t : in) {
        if (t.kind == Kind::Place && t.text.startsWith(u':') && !text.places.contains(t.text))
            fail(sql, text.sql, "a named place is missing from the places");
    }
    return 0;
}
