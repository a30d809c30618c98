#include "planprinting.h"

#include "exportactions.h"
#include "exporterror.h"
#include "exportpicture.h"
#include "orderlinks.h"
#include "planexport.h"
#include "planpages.h"
#include "planstore.h"
#include "usermessages.h"

#include <QPrintPreviewDialog>
#include <QPrinter>

namespace korvelund {

void printPlan(QWidget& window, const PlanStore& store, UserMessages& messages,
               const WorkCalendar* calendar) {
    try {
        // One time for the preview and the print: both show the same pages.
        const ExportCaption caption = exportCaption(store, QDateTime::currentDateTime());
        ExportPicture picture(
            store.table(), store.baseDate(),
            exportExtent(store.table(), store.baseDate(), caption.exportedAt.date()), caption);
        picture.setWorkCalendar(calendar);
        picture.setLinks(OrderLinks(store.table(), store.document().allAttributes()).rowLinks());
        QPrinter printer(QPrinter::HighResolution);
        printer.setDocName(QStringLiteral("Korvelund-Plan"));
        printer.setPageLayout(planPageLayout(PaperSize::A4));
        QPrintPreviewDialog preview(&printer, &window);
        preview.setWindowTitle(QStringLiteral("Plan drucken"));
        QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &window,
                         [&picture, &messages](QPrinter* target) {
                             try {
                                 paintPages(*target, picture);
                             } catch (const PlanError& error) {
                                 messages.showError(error.message());
                             }
                         });
        preview.exec();
    } catch (const PlanError& error) {
        messages.showError(error.message());
    }
}

} // namespace korvelund
