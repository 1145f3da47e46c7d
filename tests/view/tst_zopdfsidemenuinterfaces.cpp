// The panel bases of the side menus: binding and unbinding properties (release before bind,
// other kinds left unbound) and the current tool of a tool panel (told once per change,
// tools it does not serve counted as none).
#include "tests/support/zotestmain.h"
#include "view/zopdfpropertiessidemenu.h"
#include "view/zopdftoolsidemenu.h"

#include <QtTest>

namespace {

class RecordingPropertiesPanel : public ZoPDFPropertiesSideMenu
{
public:
    explicit RecordingPropertiesPanel(int p_propertiesKind)
        : ZoPDFPropertiesSideMenu(nullptr, nullptr, ZoPDFSideMenu::LinkProperties, p_propertiesKind)
    {
    }

    QStringList calls;

protected:
    void bind(ZoPDFProperties *p_properties) override { calls << QStringLiteral("bind %1").arg(name(p_properties)); }
    void release(ZoPDFProperties *p_properties) override
    {
        // The panel still holds what it releases: a panel asks about unapplied edits here.
        QCOMPARE(boundProperties(), p_properties);
        calls << QStringLiteral("release %1").arg(name(p_properties));
    }

private:
    static QString name(const ZoPDFProperties *p_properties) { return p_properties->objectName(); }
};

class RecordingToolPanel : public ZoPDFToolSideMenu
{
public:
    RecordingToolPanel() : ZoPDFToolSideMenu(nullptr, nullptr, ZoPDFSideMenu::Measure, {4, 5, 6}) {}

    QStringList calls;

protected:
    void toolChanged(ZoPDFTool *p_old, ZoPDFTool *p_new) override
    {
        QCOMPARE(currentTool(), p_new);
        calls << QStringLiteral("%1 -> %2").arg(idOf(p_old)).arg(idOf(p_new));
    }

private:
    static QString idOf(const ZoPDFTool *p_tool)
    {
        return p_tool ? QString::number(p_tool->id()) : QStringLiteral("none");
    }
};

ZoPDFProperties *named(ZoPDFProperties *p_properties, const char *p_name)
{
    p_properties->setObjectName(QLatin1String(p_name));
    return p_properties;
}

} // namespace

class TstZoPDFSideMenuInterfaces : public QObject
{
    Q_OBJECT

private slots:
    void bindingReleasesFirst()
    {
        RecordingPropertiesPanel panel(ZoPDFProperties::LinkKind);
        ZoPDFProperties first(ZoPDFProperties::LinkKind);
        ZoPDFProperties second(ZoPDFProperties::LinkKind);
        ZoPDFProperties bookmark(ZoPDFProperties::BookmarkKind);
        named(&first, "first");
        named(&second, "second");
        named(&bookmark, "bookmark");
        QVERIFY(panel.handlesPropertiesKind(ZoPDFProperties::LinkKind));
        QVERIFY(!panel.handlesPropertiesKind(ZoPDFProperties::BookmarkKind));

        panel.bindProperties(&first);
        QCOMPARE(panel.boundProperties(), &first);
        // The same object again: released and bound again.
        panel.bindProperties(&first);
        panel.bindProperties(&second);
        QCOMPARE(panel.boundProperties(), &second);
        // Another kind: the bound one goes, nothing takes its place.
        panel.bindProperties(&bookmark);
        QVERIFY(!panel.boundProperties());
        panel.bindProperties(&first);
        panel.bindProperties(nullptr);
        QVERIFY(!panel.boundProperties());
        // Nothing bound: null releases nothing.
        panel.bindProperties(nullptr);
        QCOMPARE(panel.calls, QStringList({"bind first", "release first", "bind first", "release first", "bind second",
                                           "release second", "bind first", "release first"}));
    }

    void propertiesThatGoAwayAreNotReleased()
    {
        RecordingPropertiesPanel panel(ZoPDFProperties::LinkKind);
        auto *gone = new ZoPDFProperties(ZoPDFProperties::LinkKind);
        named(gone, "gone");
        panel.bindProperties(gone);
        delete gone;
        QVERIFY(!panel.boundProperties());
        panel.bindProperties(nullptr);
        QCOMPARE(panel.calls, QStringList({"bind gone"}));
    }

    void currentToolChanges()
    {
        RecordingToolPanel panel;
        ZoPDFTool distance(4);
        ZoPDFTool area(6);
        ZoPDFTool hand(ZoPDFTool::HandTool);
        QVERIFY(panel.handlesTool(5));
        QVERIFY(!panel.handlesTool(ZoPDFTool::HandTool));

        panel.setCurrentTool(&distance);
        panel.setCurrentTool(&distance);
        panel.setCurrentTool(&area);
        // A tool the panel does not serve counts as none.
        panel.setCurrentTool(&hand);
        QVERIFY(!panel.currentTool());
        panel.setCurrentTool(nullptr);
        panel.setCurrentTool(&distance);
        QCOMPARE(panel.calls, QStringList({"none -> 4", "4 -> 6", "6 -> none", "none -> 4"}));
    }

    void titleIsEmptyUnlessAPanelGivesOne()
    {
        RecordingToolPanel panel;
        QVERIFY(panel.title().isEmpty());
        QCOMPARE(panel.kind(), int(ZoPDFSideMenu::Measure));
    }
};

ZO_TEST_MAIN(TstZoPDFSideMenuInterfaces)

#include "tst_zopdfsidemenuinterfaces.moc"
