#pragma once

#include "testfiles.h"

#include <QByteArray>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>

namespace korvelund::test {

// Runs one of poppler's tools (pdftotext, pdfinfo) on PDF bytes and returns
// its output; an empty string with a failed test when the tool is missing or fails.
inline QString popplerOutput(const QString& tool, const QByteArray& pdf,
                             const QStringList& options = {}) {
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty()) {
        QTest::qFail(qPrintable(tool + QStringLiteral(" is missing; scripts/install-deps.sh "
                                                      "installs poppler-utils")),
                     __FILE__, __LINE__);
        return {};
    }
    QTemporaryFile file(QStringLiteral("plan-XXXXXX.pdf"));
    if (!file.open() || file.write(pdf) != pdf.size() || !file.flush())
        return {};
    QProcess process;
    QStringList arguments = QStringList(options) << file.fileName();
    if (tool == u"pdftotext")
        arguments << QStringLiteral("-"); // to stdout
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Page `page` of the PDF as poppler draws it at `dotsPerInch`; a null image
// with a failed test when pdftoppm is missing or fails.
inline QImage pdfPageImage(const QByteArray& pdf, int page, int dotsPerInch) {
    const QString program = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (program.isEmpty()) {
        QTest::qFail("pdftoppm is missing; scripts/install-deps.sh installs poppler-utils",
                     __FILE__, __LINE__);
        return {};
    }
    QTemporaryDir folder;
    const QString input = folder.filePath(QStringLiteral("plan.pdf"));
    if (!writeBytes(input, pdf))
        return {};
    const QString number = QString::number(page);
    QProcess process;
    process.start(program,
                  {QStringLiteral("-png"), QStringLiteral("-singlefile"), QStringLiteral("-r"),
                   QString::number(dotsPerInch), QStringLiteral("-f"), number, QStringLiteral("-l"),
                   number, input, folder.filePath(QStringLiteral("page"))});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    return QImage(folder.filePath(QStringLiteral("page.png")));
}

inline QString pdfText(const QByteArray& pdf, int page = 0) {
    if (page <= 0)
        return popplerOutput(QStringLiteral("pdftotext"), pdf);
    const QString number = QString::number(page);
    return popplerOutput(QStringLiteral("pdftotext"), pdf,
                         {QStringLiteral("-f"), number, QStringLiteral("-l"), number});
}

// The page count pdfinfo reports, or -1.
inline int pdfPageCount(const QByteArray& pdf) {
    for (const QString& line : popplerOutput(QStringLiteral("pdfinfo"), pdf).split(u'\n')) {
        if (line.startsWith(QStringLiteral("Pages:")))
            return line.mid(6).trimmed().toInt();
    }
    return -1;
}

} // namespace korvelund::test
