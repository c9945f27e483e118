#include "app/qt/window/label.h"

#include <QEvent>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QResizeEvent>
#include <QTextOption>
#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>
#include <utility>

#include "app/qt/window/display_text.h"
#include "app/qt/window/mouse_pointer.h"

namespace skyvane {

Label::Label(QWidget* parent) : QLabel(parent) {
    // Captions come from receivers and language files: never markup, never mnemonics.
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The control's own shape, never the one the window shows around it.
    setCursor(cursorForPointer(mousePointer_));
    applyColours();
}

void Label::setCaption(std::string text) {
    // The pass writes most labels every cycle with what they already show; a repaint (and a
    // new text layout) is due only when the text changed.
    if (text == caption_) return;
    caption_ = std::move(text);
    setText(shownText());
    if (autoSize_) fitToText();
}

void Label::setForeColor(const QColor& colour) {
    if (colour == foreColor_) return;
    foreColor_ = colour;
    applyColours();
}

void Label::setBackColor(const QColor& colour) {
    if (colour == backColor_) return;
    backColor_ = colour;
    applyColours();
}

void Label::setBackStyle(BackStyle style) {
    if (style == backStyle_) return;
    backStyle_ = style;
    applyColours();
}

void Label::setAutoSize(bool on) {
    autoSize_ = on;
    setText(shownText());
    if (autoSize_) fitToText();
}

void Label::setMousePointer(int pointer) {
    mousePointer_ = pointer;
    setCursor(cursorForPointer(pointer));
}

void Label::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() != QEvent::FontChange) return;
    setText(shownText());
    if (autoSize_) fitToText();
}

void Label::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    if (event->oldSize().height() != event->size().height()) setText(shownText());
}

QString Label::shownText() const {
    // A label that takes the size of its text shows all of it.
    if (autoSize_) return toDisplayText(caption_);
    // Every line of the text takes at least one line on screen (more where it wraps), and the
    // text is aligned to the top: what follows the lines that fill the height is never seen. The
    // data log keeps 2,000 characters, of which a dozen lines show; converting and laying out
    // the rest for each new sentence cost more than the whole decoding.
    const int visibleLines = height() / std::max(1, fontMetrics().lineSpacing()) + 2;
    std::size_t at = 0;
    for (int line = 0; line < visibleLines; ++line) {
        // A line ends at a line feed, a carriage return or both together.
        at = caption_.find_first_of("\r\n", at);
        if (at == std::string::npos) return toDisplayText(caption_);
        if (line + 1 < visibleLines) at += caption_.compare(at, 2, "\r\n") == 0 ? 2 : 1;
    }
    return toDisplayText(std::string_view(caption_).substr(0, at));
}

void Label::paintEvent(QPaintEvent* event) {
    if (!keepsLayouts()) {
        QLabel::paintEvent(event);
        return;
    }
    // The toolkit's label draws plain text with QPainter::drawText, which shapes, breaks and
    // places every line anew each time. The same lines, placed by the same rules, come here from
    // layouts made once per line of the caption.
    const QRect r = contentsRect();
    const qreal lineWidth = wordWrap() ? std::max(0, r.width()) : NoWrapWidth;
    ++paints_;
    // With no frame or margin the text's rectangle is the label's own, which clips it already.
    QPainter painter(this);
    painter.setPen(QPen(palette().brush(foregroundRole()), painter.pen().widthF()));
    const Qt::Alignment across = alignment() & Qt::AlignHorizontal_Mask;
    placeLines(lineWidth, r.height(), [&](const QTextLine& line, qreal y) {
        const qreal advance = line.horizontalAdvance();
        const qreal x = across == Qt::AlignRight ? r.width() - advance : across == Qt::AlignHCenter ? (r.width() - advance) / 2 : 0;
        line.draw(&painter, QPointF(r.x() + x, r.y() + y - line.y()));
    });
    // Lines no longer shown are dropped, so the data log keeps only its screenful.
    std::erase_if(keptLayouts_, [this](const auto& kept) { return kept.second.lastPaint != paints_; });
}

bool Label::keepsLayouts() const {
    const QString& all = text();
    const QFont& f = font();
    const Qt::Alignment a = alignment();
    const Qt::Alignment h = a & Qt::AlignHorizontal_Mask;
    const bool across = h == Qt::AlignLeft || h == Qt::AlignRight || h == Qt::AlignHCenter;
    // Frames, margins, decorations, a disabled label, other alignments and the toolkit's
    // special characters stay with the toolkit.
    return !all.isEmpty() && across && (a & Qt::AlignVertical_Mask) == Qt::AlignTop && isEnabled() &&
           frameShape() == QFrame::NoFrame && margin() == 0 && indent() <= 0 && layoutDirection() == Qt::LeftToRight &&
           !f.underline() && !f.strikeOut() && !f.overline() && !all.contains(QChar(0x9c)) &&
           !all.contains(QLatin1Char('\r'));
}

QSizeF Label::placeLines(qreal lineWidth, qreal height, const std::function<void(const QTextLine&, qreal)>& place) {
    const QFont& f = font();
    if (f != keptFont_ || lineWidth != keptWidth_) {
        keptLayouts_.clear();
        keptFont_ = f;
        keptWidth_ = lineWidth;
    }
    // Each line goes below the last by its ascent and descent and the font's leading, rounded
    // up to whole pixels; placing stops once a line ends below the height.
    const QString& all = text();
    const qreal leading = QFontMetricsF(f).leading();
    qreal y = -leading;
    qreal width = 0;
    for (qsizetype start = 0; start <= all.size() && y < height;) {
        qsizetype end = all.indexOf(QLatin1Char('\n'), start);
        if (end < 0) end = all.size();
        QTextLayout& layout = layoutOf(all.mid(start, end - start), lineWidth);
        for (int i = 0; i < layout.lineCount() && y < height; ++i) {
            const QTextLine line = layout.lineAt(i);
            y = std::ceil(y + leading);
            place(line, y);
            y += line.ascent() + line.descent();
            width = std::max(width, line.naturalTextWidth());
        }
        start = end + 1;
    }
    return {width, y};
}

QTextLayout& Label::layoutOf(const QString& line, qreal lineWidth) {
    KeptLayout& kept = keptLayouts_[line];
    kept.lastPaint = paints_;
    if (kept.layout) return *kept.layout;
    kept.layout = std::make_unique<QTextLayout>(line, keptFont_);
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    // A label expands tabs to stops eight "x" apart.
    option.setTabStopDistance(std::round(QFontMetricsF(keptFont_).horizontalAdvance(QLatin1Char('x')) * 8));
    if (wordWrap()) {
        option.setWrapMode(QTextOption::WordWrap);
    } else {
        option.setWrapMode(QTextOption::ManualWrap);
        option.setFlags(QTextOption::IncludeTrailingSpaces);
    }
    kept.layout->setTextOption(option);
    kept.layout->setCacheEnabled(true);
    kept.layout->beginLayout();
    for (qreal y = 0;;) {
        QTextLine row = kept.layout->createLine();
        if (!row.isValid()) break;
        row.setLineWidth(lineWidth);
        row.setPosition(QPointF(0, y));
        y += row.ascent() + row.descent();
    }
    kept.layout->endLayout();
    return *kept.layout;
}

void Label::mouseDoubleClickEvent(QMouseEvent* event) {
    if (doubleClickHandler_)
        doubleClickHandler_();
    else
        QLabel::mouseDoubleClickEvent(event);
    event->accept();
}

void Label::applyColours() {
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, foreColor_);
    pal.setColor(QPalette::Window, backColor_);
    setPalette(pal);
    setAutoFillBackground(backStyle_ == BackOpaque);
    update();
}

void Label::fitToText() {
    // The toolkit's size for the text, from the layouts the next drawing uses.
    if (!keepsLayouts() || wordWrap()) {
        resize(sizeHint());
        return;
    }
    const QSizeF text = placeLines(NoWrapWidth, std::numeric_limits<qreal>::infinity(), [](const QTextLine&, qreal) {});
    resize(QSize(static_cast<int>(std::ceil(text.width())), static_cast<int>(std::ceil(text.height())))
               .expandedTo(minimumSize()));
}

}  // namespace skyvane
