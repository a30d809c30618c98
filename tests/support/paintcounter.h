#pragma once

#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QObject>
#include <QPaintEvent>
#include <QPointer>
#include <QRegion>
#include <QWidget>

#include <functional>

namespace korvelund::test {

// Counts the paints of the widgets it watches and gathers what each painted:
// every paint, the paints that covered all of their widget, and the region
// painted, in the widget's own coordinates. `onFullPaint`, when set, runs at
// each full paint before the widget paints.
class PaintCounter : public QObject {
public:
    PaintCounter() = default;
    explicit PaintCounter(QWidget* widget) { watch(widget); }
    ~PaintCounter() override { stop(); }

    void watch(QWidget* widget) {
        widget->installEventFilter(this);
        m_watched.append(widget);
    }
    // Every widget of `window`, also those made later.
    void watchWindow(const QWidget* window) {
        m_window = window;
        qApp->installEventFilter(this);
    }
    void stop() {
        for (const QPointer<QWidget>& widget : std::as_const(m_watched)) {
            if (widget)
                widget->removeEventFilter(this);
        }
        m_watched.clear();
        if (m_window)
            qApp->removeEventFilter(this);
        m_window = nullptr;
    }

    int paints = 0;
    int fullPaints = 0;
    int paintsOf(const QWidget* widget) const { return m_paints.value(widget); }
    QRegion regionOf(const QWidget* widget) const { return m_regions.value(widget); }
    std::function<void()> onFullPaint;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || (m_window && widget->window() != m_window))
            return false;
        const auto* paint = static_cast<QPaintEvent*>(event);
        ++paints;
        ++m_paints[widget];
        m_regions[widget] += paint->region();
        if (paint->rect().contains(widget->rect())) {
            ++fullPaints;
            if (onFullPaint)
                onFullPaint();
        }
        return false;
    }

private:
    QList<QPointer<QWidget>> m_watched;
    const QWidget* m_window = nullptr;
    QHash<const QWidget*, int> m_paints;
    QHash<const QWidget*, QRegion> m_regions;
};

} // namespace korvelund::test
