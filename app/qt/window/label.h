#pragma once
// A label of the main window: a caption held as Windows-1252 bytes, colours kept apart from
// whether the background is painted, and sizing to the text when auto-size is on.
#include <QColor>
#include <QFont>
#include <QLabel>
#include <QTextLayout>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

namespace skyvane {

enum BackStyle : int { BackTransparent = 0, BackOpaque = 1 };

class Label : public QLabel {
    Q_OBJECT
public:
    explicit Label(QWidget* parent);

    const std::string& caption() const { return caption_; }
    void setCaption(std::string text);

    QColor foreColor() const { return foreColor_; }
    void setForeColor(const QColor& colour);
    // The background colour is kept while the label is transparent, so making it opaque
    // again shows the colour it had.
    QColor backColor() const { return backColor_; }
    void setBackColor(const QColor& colour);
    BackStyle backStyle() const { return backStyle_; }
    void setBackStyle(BackStyle style);

    // On: the label takes the size of its text whenever the text or the font changes; its
    // top-left corner stays.
    bool autoSize() const { return autoSize_; }
    void setAutoSize(bool on);

    int mousePointer() const { return mousePointer_; }
    void setMousePointer(int pointer);

    // Runs on a double click with any button. A label's double click never reaches the window
    // behind it, handler or not.
    void setDoubleClickHandler(std::function<void()> handler) { doubleClickHandler_ = std::move(handler); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void applyColours();
    void fitToText();
    // The caption as far as the label can show it.
    QString shownText() const;
    // Whether the text is plain, aligned to the top and not decorated, so that it can be drawn
    // from layouts kept per line of the caption (the rest is left to the toolkit).
    bool keepsLayouts() const;
    // Places the lines of the text one below the other as the toolkit does, until one ends
    // below `height`; the size they take.
    QSizeF placeLines(qreal lineWidth, qreal height, const std::function<void(const QTextLine&, qreal y)>& place);
    QTextLayout& layoutOf(const QString& line, qreal lineWidth);
    // The width the toolkit lays out unwrapped text in.
    static constexpr qreal NoWrapWidth = 0x01000000;

    struct KeptLayout {
        std::unique_ptr<QTextLayout> layout;
        std::uint64_t lastPaint = 0;
    };
    struct TextHash {
        std::size_t operator()(const QString& text) const { return qHash(text); }
    };
    // The data log moves each sentence down a line per pass: shaping and breaking it anew for
    // every repaint cost more than the rest of the window. Kept only while shown.
    std::unordered_map<QString, KeptLayout, TextHash> keptLayouts_;
    QFont keptFont_;
    qreal keptWidth_ = -1;
    std::uint64_t paints_ = 0;

    std::string caption_;
    QColor foreColor_{0, 0, 0};
    QColor backColor_{255, 255, 255};
    BackStyle backStyle_ = BackTransparent;
    bool autoSize_ = false;
    int mousePointer_ = 0;
    std::function<void()> doubleClickHandler_;
};

}  // namespace skyvane
