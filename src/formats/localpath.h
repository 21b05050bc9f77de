// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// File names as the system has them, bytes, carried in a QString without
// loss. A name that is valid UTF-8 is decoded as such; in one that is not,
// every byte above 0x7F stands as the lone surrogate U+DC00 + byte (no valid
// UTF-8 decodes to one), and going back to bytes undoes that. Qt's own
// conversions put U+FFFD in place of such bytes, and the name then points
// to another file. Header only, Qt Core only: the window and the batch tool
// both use it (the formats library).

#include <QByteArray>
#include <QString>
#include <QStringDecoder>

#include <string>

namespace trelivo {

inline QString fromLocalBytes(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    text.clear();
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        text.append(b < 0x80 ? QChar(b) : QChar(static_cast<char16_t>(0xDC00 + b)));
    }
    return text;
}

inline QByteArray toLocalBytes(const QString& text)
{
    QByteArray bytes;
    qsizetype run = 0; // start of the stretch of ordinary characters
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool escaped = i < text.size() && text.at(i).unicode() >= 0xDC80 && text.at(i).unicode() <= 0xDCFF
                             && !(i > 0 && text.at(i - 1).isHighSurrogate());
        if (i < text.size() && !escaped)
            continue;
        bytes += QStringView(text).mid(run, i - run).toUtf8();
        if (i < text.size())
            bytes += static_cast<char>(text.at(i).unicode() - 0xDC00);
        run = i + 1;
    }
    return bytes;
}

inline std::string localPath(const QString& path) { return toLocalBytes(path).toStdString(); }

} // namespace trelivo
