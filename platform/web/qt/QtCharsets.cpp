/*
 * Converts a page's bytes to UTF-8 text by way of Qt's QString.
 */
#include <QByteArray>
#include <QString>
#include <QStringDecoder>

#include "platform/web/PageText.h"

bool DecodeCharset(const std::string& Bytes, const std::string& Charset, std::string& Text) {
  if (Charset == "utf-8") {
    Text = QString::fromUtf8(Bytes.data(), static_cast<qsizetype>(Bytes.size())).toStdString();
    return true;
  }
  QStringDecoder decoder(Charset.c_str());
  // A charset Qt does not know leaves Text as it was.
  if (!decoder.isValid()) return false;
  const QString text = decoder(QByteArray::fromStdString(Bytes));
  Text = text.toStdString();
  return true;
}
