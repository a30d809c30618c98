#pragma once

#include <QFrame>

#include <functional>

class QLabel;

namespace korvelund {

class PlanDocument;

// A line in the window, between the plan and its fields, for what is so
// rather than what went wrong: "Der Plan ist voll: alle 49 Zeilen sind
// belegt." It asks for no click and goes by itself once the plan changed so
// that the state is over. Hidden while there is nothing to say.
class PlanStateLine : public QFrame {
    Q_OBJECT
public:
    explicit PlanStateLine(const PlanDocument& plan, QWidget* parent = nullptr);

    // Shows `text` for as long as `holds` says; asked at every change of the plan.
    void showState(const QString& text, std::function<bool()> holds);
    QString text() const;

private:
    void checkState();

    QLabel* m_text;
    std::function<bool()> m_holds;
};

} // namespace korvelund
