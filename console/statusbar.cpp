/*
 * Builds the main window's status bar: six sunken panels in a row, where panels 1 and 2 are frames
 * that draw a caption and host a small activity lamp, and the others are labels whose text callers
 * set by index. An alarm notice label is inserted ahead of them; while it has text it hides panels
 * 0 to 3 and stands in their place, and a click on it calls the bar's onAlarmClicked callback. The
 * lamps are created hidden and appear only once placeLights positions them. They light only after
 * setLightsActive(true), and each flash lights the lamp and restarts a single-shot timer that
 * turns it off.
 */
#include "console/statusbar.h"

#include "localization/texts.h"

#include <QLabel>
#include <QMouseEvent>

#include <algorithm>
#include <QPainter>
#include <QTimer>

namespace console {

namespace {

// How long a lamp stays lit after its latest flash. Each flash restarts the timer, so steady
// traffic keeps the lamp lit without a break.
constexpr int kFlashMs = 120;

// Panels 1 and 2: their caption drawn at (2, 1), the light at (20, 1).
class LightPanel : public QFrame
{
public:
    LightPanel(const QString &caption, QWidget *parent) : QFrame(parent), m_caption(caption)
    {
        setFrameShape(QFrame::Panel);
        setFrameShadow(QFrame::Sunken);
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QFrame::paintEvent(event);
        QPainter p(this);
        const QRect r = contentsRect();
        // The caption gets an 18-pixel box starting 2 px in, so it ends at x 20, which is where
        // placeLights puts the lamp.
        p.drawText(QRect(r.left() + 2, r.top() + 1, 18, r.height() - 1),
                   Qt::AlignLeft | Qt::AlignVCenter, m_caption);
    }

private:
    QString m_caption;
};

// The alarm notice: red, cut short with an ellipsis, clickable.
class AlarmLabel : public QLabel
{
public:
    AlarmLabel(StatBar *bar) : QLabel(bar), m_bar(bar)
    {
        setFrameShape(QFrame::Panel);
        setFrameShadow(QFrame::Sunken);
        setIndent(2);
        setAutoFillBackground(true);
        QPalette red = palette();
        red.setColor(QPalette::Window, QColor(0xC0, 0x00, 0x00));
        red.setColor(QPalette::WindowText, Qt::white);
        setPalette(red);
        QFont bold = font();
        bold.setBold(true);
        setFont(bold);
        setCursor(Qt::PointingHandCursor);
    }
    // The width is only the minimum width that was set, so a long notice never widens the bar;
    // paintEvent elides the text instead.
    QSize minimumSizeHint() const override { return {minimumWidth(), QLabel::minimumSizeHint().height()}; }
    QSize sizeHint() const override { return minimumSizeHint(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        drawFrame(&p);
        // The label draws its own text, elided to the indented content width less 2 px, so the
        // notice ends in an ellipsis rather than being clipped.
        const QRect r = contentsRect().adjusted(indent(), 0, -2, 0);
        p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter,
                   fontMetrics().elidedText(text(), Qt::ElideRight, r.width()));
    }
    void mousePressEvent(QMouseEvent *) override
    {
        // When no callback is set, the press does nothing.
        if (m_bar->onAlarmClicked)
            m_bar->onAlarmClicked();
    }

private:
    StatBar *m_bar;
};

} // namespace

ActivityLight::ActivityLight(const QColor &litColour, const QColor &unlitColour, QWidget *parent)
    : QWidget(parent), m_litColour(litColour), m_unlitColour(unlitColour),
      m_offTimer(new QTimer(this))
{
    // The widget is fixed at its 12x12 size hint.
    setFixedSize(sizeHint());
    m_offTimer->setSingleShot(true);
    m_offTimer->setInterval(kFlashMs);
    connect(m_offTimer, &QTimer::timeout, this, [this]() {
        m_lit = false;
        update();
    });
}

void ActivityLight::flash()
{
    // An inactive lamp ignores flashes entirely: it neither lights nor counts them.
    if (!m_active)
        return;
    ++m_flashes;
    m_lit = true;
    m_offTimer->start();
    update();
}

void ActivityLight::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(m_lit ? m_litColour : m_unlitColour);
    p.drawEllipse(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5));
}

StatBar::StatBar(QWidget *parent) : QStatusBar(parent)
{
    setObjectName(QStringLiteral("StatBar"));
    setSizeGripEnabled(true);
    const std::array<QString, kPanels> design{loc::text("Status:"),
                                              QString(),
                                              QString(),
                                              loc::text("Receiver: Offline"),
                                              loc::text("Operator:"),
                                              loc::text("Access Level:")};
    for (int i = 0; i < kPanels; ++i) {
        const auto n = static_cast<size_t>(i);
        QWidget *w = nullptr;
        // Panels 1 and 2 get LightPanel frames and leave their m_labels entry null, so the text
        // and tooltip setters skip them.
        if (i == 1 || i == 2) {
            w = new LightPanel(i == 1 ? QStringLiteral("Tx") : QStringLiteral("Rx"), this);
        } else {
            auto *label = new QLabel(design[n], this);
            label->setFrameShape(QFrame::Panel);
            label->setFrameShadow(QFrame::Sunken);
            label->setIndent(2);
            m_labels[n] = label;
            w = label;
        }
        w->setObjectName(QStringLiteral("StatBarPanel%1").arg(i));
        // Every panel but the last has the fixed width from kWidths. The last has only a minimum
        // width and stretch 1, so it takes the leftover space.
        if (i + 1 < kPanels)
            w->setFixedWidth(kWidths[n]);
        else
            w->setMinimumWidth(kWidths[n]);
        m_panels[n] = w;
        addWidget(w, i + 1 < kPanels ? 0 : 1);
    }
    // Transmit goes dark red when idle, receive lights up lime.
    m_tx = new ActivityLight(QColor(Qt::red), QColor(0x80, 0x00, 0x00), m_panels[1]);
    m_rx = new ActivityLight(QColor(0x00, 0xFF, 0x00), QColor(0x00, 0x60, 0x00), m_panels[2]);
    m_tx->setObjectName(QStringLiteral("TxLight"));
    m_rx->setObjectName(QStringLiteral("RxLight"));
    m_tx->hide();
    m_rx->hide();
    // Setting panel 4 to its own text runs the width rule in setPanelText, narrowing it from 200
    // px to what "Operator:" needs, but no less than 100 px.
    setPanelText(4, m_labels[4]->text());

    m_alarm = new AlarmLabel(this);
    m_alarm->setObjectName(QStringLiteral("StatBarAlarm"));
    // Exactly the room of the panels it stands in for.
    m_alarm->setMinimumWidth(kWidths[0] + kWidths[1] + kWidths[2] + kWidths[3] + 3 * 6);
    insertWidget(0, m_alarm);
    m_alarm->hide();
}

void StatBar::setAlarmNotice(const QString &text)
{
    m_alarm->setText(text);
    m_alarm->setToolTip(text);
    const bool on = !text.isEmpty();
    // The text and tooltip change on every call. The panels are swapped only when visibility
    // actually changes, so a new notice that replaces a shown one just updates the text.
    if (on == m_alarm->isVisibleTo(this))
        return;
    for (int i = 0; i < 4; ++i)
        m_panels[static_cast<size_t>(i)]->setVisible(!on);
    m_alarm->setVisible(on);
    reformat(); // laid out at once, not a turn of the event loop later
}

QString StatBar::alarmNotice() const
{
    return m_alarm->text();
}

void StatBar::placeLights()
{
    for (ActivityLight *light : {m_tx, m_rx}) {
        // This cast is valid because each lamp was created with panel 1 or 2, which is a
        // LightPanel, as its parent.
        auto *panel = static_cast<QFrame *>(light->parentWidget());
        const QRect r = panel->contentsRect();
        light->move(r.left() + 20, r.top() + 1);
        light->show();
    }
}

void StatBar::setLightsActive(bool on)
{
    m_tx->setActive(on);
    m_rx->setActive(on);
}

void StatBar::setPanelToolTip(int panel, const QString &text)
{
    // An out-of-range index, or a light panel that has no label, is silently ignored.
    if (panel < 0 || panel >= kPanels)
        return;
    if (QLabel *l = m_labels[static_cast<size_t>(panel)])
        l->setToolTip(text);
}

void StatBar::setPanelText(int panel, const QString &text)
{
    if (panel < 0 || panel >= kPanels)
        return;
    QLabel *l = m_labels[static_cast<size_t>(panel)];
    if (!l)
        return;
    l->setText(text);
    if (panel == 0) {
        // "Store: waiting for the server…" is longer than the news of the
        // receivers the panel was drawn for.
        const int need =
            l->fontMetrics().horizontalAdvance(text) + 2 * l->frameWidth() + l->indent();
        // Text needing 130 px keeps the designed 150 px. Text needing 200 px gets 208 px. Text
        // needing 260 px is capped at 240 px.
        l->setFixedWidth(need <= kWidths[0] ? kWidths[0] : std::min(need + 8, kMaxStatusWidth));
    } else if (panel == 3) {
        // "Receivers: 2 of 3 online" for a station with several links
        // needs more than the one link's "Receiver: Online".
        const int margins = 2 * l->frameWidth() + l->indent();
        const int advance = l->fontMetrics().horizontalAdvance(text);
        // A need of 90 px keeps 100 px, 140 px becomes 148 px, and 180 px is capped at 170 px.
        l->setFixedWidth(advance + margins <= kWidths[3]
                             ? kWidths[3]
                             : std::min(advance + margins + 8, kMaxReceiverWidth));
    } else if (panel == 4) {
        // The operator's panel is as wide as the name needs, up to its
        // designed width, so the rights beside it show whole.
        const int need = l->fontMetrics().horizontalAdvance(text) + 2 * l->frameWidth() +
                         l->indent() + 8;
        // The width is clamped between panel 3's 100 px and panel 4's 200 px. A name needing 60 px
        // still gets 100 px, and one needing 250 px is cut to 200 px.
        l->setFixedWidth(std::clamp(need, kWidths[3], kWidths[4]));
    }
}

QString StatBar::panelText(int panel) const
{
    if (panel < 0 || panel >= kPanels)
        return {};
    const QLabel *l = m_labels[static_cast<size_t>(panel)];
    // Light panels have no label, so they report empty text.
    return l ? l->text() : QString();
}

} // namespace console
