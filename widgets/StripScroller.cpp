#include "widgets/StripScroller.h"

#include <QEvent>
#include <QToolButton>
#include <QWidget>

#include <algorithm>

namespace {
constexpr int kArrowWidth = 16;
} // namespace

StripScroller::StripScroller(QWidget* strip) : QObject(strip), m_strip(strip)
{
    int left = strip->width();
    for (QObject* child : strip->children()) {
        auto* control = qobject_cast<QWidget*>(child);
        if (!control || control->isWindow())
            continue;
        m_homeX.emplace_back(control, control->x());
        left = std::min(left, control->x());
        m_contentWidth = std::max(m_contentWidth, control->geometry().right() + 1);
    }
    // As much room after the last control as before the first.
    m_contentWidth += std::max(0, left);
    m_back = makeArrow(Qt::LeftArrow);
    m_back->setToolTip(QStringLiteral("向左滚动"));
    m_forward = makeArrow(Qt::RightArrow);
    m_forward->setToolTip(QStringLiteral("向右滚动"));
    connect(m_back, &QToolButton::clicked, this, [this] { scrollBy(-visibleWidth() / 2); });
    connect(m_forward, &QToolButton::clicked, this, [this] { scrollBy(visibleWidth() / 2); });
    strip->installEventFilter(this);
    place();
}

QToolButton* StripScroller::makeArrow(Qt::ArrowType arrow)
{
    auto* button = new QToolButton(m_strip);
    button->setArrowType(arrow);
    button->setAutoRaise(true);
    // The controls slide underneath and must not show through.
    button->setAutoFillBackground(true);
    button->hide();
    return button;
}

int StripScroller::visibleWidth() const
{
    const int width = m_strip->width();
    return m_contentWidth <= width ? width : width - 2 * kArrowWidth;
}

void StripScroller::scrollBy(int pixels)
{
    m_offset += pixels;
    place();
}

bool StripScroller::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_strip && event->type() == QEvent::Resize)
        place();
    return QObject::eventFilter(watched, event);
}

void StripScroller::place()
{
    const int room = visibleWidth();
    const bool fits = room == m_strip->width();
    m_offset = fits ? 0 : std::clamp(m_offset, 0, m_contentWidth - room);
    for (const auto& [control, x] : m_homeX) {
        if (control)
            control->move(x - m_offset, control->y());
    }
    m_back->setVisible(!fits);
    m_forward->setVisible(!fits);
    if (fits)
        return;
    m_back->setGeometry(room, 0, kArrowWidth, m_strip->height());
    m_forward->setGeometry(room + kArrowWidth, 0, kArrowWidth, m_strip->height());
    m_back->setEnabled(m_offset > 0);
    m_forward->setEnabled(m_offset < m_contentWidth - room);
    m_back->raise();
    m_forward->raise();
}
