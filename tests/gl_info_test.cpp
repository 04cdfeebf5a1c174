// SPDX-License-Identifier: MIT
// The graphics report's text from the driver's strings.
#include <GLInfo.h>

#include <QTest>

// Runs the report function over a table of driver strings and compares the whole text, line breaks
// included. Qt Test calls report once for each row that report_data adds, pairing the two by the
// _data suffix. Because the class has Q_OBJECT inside a .cpp file, the generated .moc must be
// included at the end.
class GLInfoTest : public QObject {
    Q_OBJECT

private slots:
    void report_data();
    void report();
};

void GLInfoTest::report_data() {
    // Rows stream their values in this column order, and QFETCH in report looks the columns up by
    // these names and types.
    QTest::addColumn<QByteArray>("vendor");
    QTest::addColumn<QByteArray>("renderer");
    QTest::addColumn<QByteArray>("version");
    QTest::addColumn<QString>("expected");

    // A null QByteArray stands for a null answer of glGetString.
    QTest::newRow("mesa") << QByteArray("Mesa/X.org")
                          << QByteArray("llvmpipe (LLVM 15.0.6, 256 bits)")
                          << QByteArray("4.5 (Compatibility Profile) Mesa 22.3.6")
                          << QStringLiteral(
                                 "Vendor: Mesa/X.org\r\nVideo: llvmpipe (LLVM 15.0.6, 256 "
                                 "bits)\r\nOpenGL: 4.5 (Compatibility Profile) Mesa 22.3.6");
    QTest::newRow("null vendor") << QByteArray() << QByteArray("R") << QByteArray("1.2")
                                 << QStringLiteral("Vendor: \r\nVideo: R\r\nOpenGL: 1.2");
    QTest::newRow("null version") << QByteArray("V") << QByteArray("R") << QByteArray()
                                  << QStringLiteral("Vendor: V\r\nVideo: R\r\nOpenGL: ");
    QTest::newRow("all null") << QByteArray() << QByteArray() << QByteArray()
                              << QStringLiteral("Vendor: \r\nVideo: \r\nOpenGL: ");
    // Expects the same text as the row above, but passes pointers to empty strings instead of null
    // pointers.
    QTest::newRow("all empty") << QByteArray("") << QByteArray("") << QByteArray("")
                               << QStringLiteral("Vendor: \r\nVideo: \r\nOpenGL: ");
    // The two bytes C3 A9 must come out as the single character U+00E9, so the strings are read as
    // UTF-8.
    QTest::newRow("non-ASCII") << QByteArray("Fabricant \xc3\xa9") << QByteArray("R")
                               << QByteArray("2.1")
                               << QStringLiteral(
                                      "Vendor: Fabricant \u00e9\r\nVideo: R\r\nOpenGL: 2.1");
}

void GLInfoTest::report() {
    QFETCH(QByteArray, vendor);
    QFETCH(QByteArray, renderer);
    QFETCH(QByteArray, version);
    QFETCH(QString, expected);

    // constData on a null QByteArray returns a pointer to an empty string, so without the isNull
    // test the null rows would never pass nullptr.
    const auto raw = [](const QByteArray& s) { return s.isNull() ? nullptr : s.constData(); };
    QCOMPARE(GLInfoText(raw(vendor), raw(renderer), raw(version)), expected);
}

QTEST_APPLESS_MAIN(GLInfoTest)
#include "gl_info_test.moc"
