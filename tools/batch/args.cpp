#include "commands.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cstdio>

namespace batch {

int usage(const QString& problem)
{
    std::fprintf(stderr,
                 "trelivo-batch: %s\n"
                 "usage:\n"
                 "  trelivo-batch run ARCHIVE --fixed N,N,.. --variable N,N,..\n"
                 "                [--bounds V0,..,V27] [--shapes 01001000]\n"
                 "  trelivo-batch features N1 N2 N3 N4 N5 N6 N7 N8 [--coupon M1,..,M8]\n"
                 "  trelivo-batch list ARCHIVE\n"
                 "  trelivo-batch analyse ARCHIVE\n",
                 problem.toLocal8Bit().constData());
    return kBadArguments;
}

std::optional<std::vector<int>> intList(const QString& text)
{
    std::vector<int> values;
    if (text.trimmed().isEmpty())
        return values;
    for (const QString& piece : text.split(QLatin1Char(','))) {
        bool ok = false;
        const int v = piece.trimmed().toInt(&ok);
        if (!ok)
            return std::nullopt;
        values.push_back(v);
    }
    return values;
}

std::optional<QString> takeOption(QStringList& args, const QString& name, bool& present)
{
    present = false;
    const qsizetype i = args.indexOf(name);
    if (i < 0)
        return QString();
    present = true;
    // An option last or followed by another option has the empty value: an
    // empty sign list is written "--fixed" as well as "--fixed ''".
    if (i + 1 >= args.size() || args.at(i + 1).startsWith(QLatin1String("--"))) {
        args.removeAt(i);
        return QString();
    }
    const QString value = args.at(i + 1);
    args.remove(i, 2);
    return value;
}

void printArchiveFault(const std::string& message)
{
    // The message is made for a message box, where a CR starts a new line.
    std::string text = message;
    for (char& ch : text)
        if (ch == '\r')
            ch = '\n';
    std::fprintf(stderr, "%s\n", text.c_str());
}

std::optional<trelivo::Column> columnOf(const std::vector<int>& numbers)
{
    if (numbers.size() != trelivo::kColumnSize)
        return std::nullopt;
    trelivo::Column c{};
    std::copy(numbers.begin(), numbers.end(), c.begin());
    std::sort(c.begin(), c.end());
    if (!trelivo::isValidColumn(c))
        return std::nullopt;
    return c;
}

QJsonArray jsonColumn(const trelivo::Column& c)
{
    QJsonArray a;
    for (int n : c)
        a.append(n);
    return a;
}

void print(const QJsonObject& object)
{
    const QByteArray text = QJsonDocument(object).toJson(QJsonDocument::Compact);
    std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), stdout);
    std::fputc('\n', stdout);
}

} // namespace batch
