/*
 * Checks that an exception thrown by a handler or during start-up becomes an error request on the
 * desktop instead of ending the program. Each test creates a RecordingDesktop before anything
 * throws, then provokes the fault through a posted event, a mouse click or runGuarded(), and reads
 * the recorded requests.
 */
#include "GuiTestMain.h"
#include "TAboutForm.h"
#include "TMainForm.h"

#include <QPushButton>
#include <stdexcept>

namespace {

// Throws from inside an event handler, as a faulty handler would.
class Thrower : public QObject {
public:
    // Must be set before a User event arrives; calling it empty would throw std::bad_function_call
    // instead of the intended fault.
    std::function<void()> fault;

protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::User)
            fault();
        return QObject::event(event);
    }
};

} // namespace

class TApplicationTest : public QObject {
    Q_OBJECT

private slots:
    void exceptionInAHandlerIsShownAndTheLoopGoesOn_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("standard exception") << 0 << "the editor is full";
        QTest::newRow("anything else") << 1 << "";
    }
    void exceptionInAHandlerIsShownAndTheLoopGoesOn() {
        QFETCH(int, kind);
        QFETCH(QString, message);
        RecordingDesktop desktop;
        Thrower thrower;
        thrower.fault = [kind] {
            if (kind == 0)
                throw std::length_error("the editor is full");
            // An int carries no message, so the report's text is expected to be empty.
            throw 42;
        };
        QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
        // The second event proves that the loop went on: without recovery from the first fault
        // there would be one request, not two.
        QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
        QCoreApplication::processEvents();
        QCOMPARE(desktop.requests.size(), 2);
        QCOMPARE(desktop.requests[0].kind, QStringLiteral("error"));
        QCOMPARE(desktop.requests[0].text, message);
        QCOMPARE(desktop.requests[0].caption, QGuiApplication::applicationDisplayName());
    }

    void exceptionFromAClickHandlerIsShown() {
        RecordingDesktop desktop;
        QPushButton button;
        // Here the exception passes through the signal emission inside the button's own mouse
        // handling, not through an overridden event().
        QObject::connect(&button, &QPushButton::clicked, [] { throw std::runtime_error("handler failed"); });
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(desktop.requests.size(), 1);
        QCOMPARE(desktop.requests[0].text, QStringLiteral("handler failed"));
    }

    void startUpFailureIsShownOnceAndNothingIsShown() {
        RecordingDesktop desktop;
        // The cast is unchecked and relies on the test's main having created a TApplication.
        auto* application = static_cast<toolkit::TApplication*>(qApp);
        bool ran = false;
        const int exitCode = application->runGuarded([&] {
            // The form is created before the failure, so it must remain registered as the main
            // form yet stay hidden.
            application->CreateForm(MainForm);
            throw std::runtime_error("cannot create the About box");
            ran = true;
        });
        // A failed start still gives exit code 0; the message is what tells of it.
        QCOMPARE(exitCode, 0);
        QVERIFY(!ran);
        QCOMPARE(desktop.requests.size(), 1);
        QCOMPARE(desktop.requests[0].text, QStringLiteral("cannot create the About box"));
        QCOMPARE(application->mainForm(), static_cast<QWidget*>(MainForm));
        QVERIFY(!MainForm->isVisible());
        QVERIFY(MainForm->testAttribute(Qt::WA_QuitOnClose));
    }
};

KELVANE_GUI_TEST_MAIN(TApplicationTest)
#include "TApplicationTest.moc"
