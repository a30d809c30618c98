#pragma once

#include "orderarchive.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace korvelund {

// "Archiv": the plan's archived orders (number, group, name, first and last
// day, progress, due date, the day archived), newest first, narrowed by a
// search over name, group and number; "Zurückholen" asks for the selected
// one to come back into the plan (restoreRequested), which the owner runs
// as a step before showing the archive as it then is (showArchive).
class ArchiveDialog : public QDialog {
    Q_OBJECT
public:
    explicit ArchiveDialog(QWidget* parent = nullptr);

    void showArchive(const OrderArchive& archive);
    // Off: the archive is only shown (the plan cannot be changed here).
    void setEditable(bool editable);
    // The number of the selected order; 0: none.
    OrderId selectedOrder() const;

Q_SIGNALS:
    void restoreRequested(korvelund::OrderId id);

private:
    void fill();
    void updateButtons();

    OrderArchive m_archive;
    bool m_editable = true;
    QLineEdit* m_search;
    QTableWidget* m_table;
    QPushButton* m_restore;
};

} // namespace korvelund
