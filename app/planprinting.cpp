/*
 * Builds a picture of the plan for the given days and shows it in a modal print preview. The
 * picture is made and decorated once, before the preview opens; the preview then asks for its
 * pages through paintRequested, each time from that same picture. Plan errors from the setup and
 * from painting both end up in the user's messages.
 */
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
               const WorkCalendar* calendar, QDate from, QDate to) {
    try {
        // One time for the preview and the print: both show the same pages.
        ExportOptions options;
        options.caption = exportCaption(store, QDateTime::currentDateTime());
        options.calendar = calendar;
        options.attributes = &store.document().allAttributes();
        ExportPicture picture(store.table(), store.baseDate(),
                              exportExtent(store.table(), store.baseDate(),
                                           options.caption.exportedAt.date(), from, to),
                              options.caption);
        decoratePicture(picture, store.table(), store.baseDate(), options);
        QPrinter printer(QPrinter::HighResolution);
        printer.setDocName(QStringLiteral("Korvelund-Plan"));
        printer.setPageLayout(planPageLayout(PaperSize::A4));
        QPrintPreviewDialog preview(&printer, &window);
        preview.setWindowTitle(QStringLiteral("Plan drucken"));
        // The preview asks again when the page settings change. The captured picture is still
        // there then: it is declared before the preview and so outlives it.
        QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &window,
                         [&picture, &messages](QPrinter* target) {
                             // Caught in here, since an exception must not travel through Qt's
                             // signal and event code to the outer catch.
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
