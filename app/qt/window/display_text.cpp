/*
 * Decodes Windows-1252 through UTF-8 into a QString; CR LF is replaced before a lone CR, else it
 * would become two line feeds.
 */
#include "app/qt/window/display_text.h"

#include "base/cp1252.h"

namespace skyvane {

QString toDisplayText(std::string_view cp1252) {
    QString text = QString::fromStdString(cp1252ToUtf8(cp1252));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

}  // namespace skyvane
