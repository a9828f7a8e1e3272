// Names that hold markup or characters XML cannot hold (a project file from elsewhere is not checked
// as typed names are): the SVG pictures and drawings stay well-formed, gain no element and keep
// the name as their title. Read back with Qt's XML reader, not the SVG generator that wrote them.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include "BitmapLibrary.h"
#include "CadPreview.h"
#include "DiagramExport.h"
#include "DiagramPainter.h"
#include "HostileNames.h"
#include "app/AppContext.h"
#include "base/TextUtil.h"
#include "cad/BlockLibrary.h"
#include "cad/DrawingRecord.h"
#include "document/VeliskDoc.h"
#include "model/AirConditionSystem.h"
#include "model/DeviceNode.h"
#include "model/SubAirConditionSystem.h"

namespace {
// What ReadSvg found: m_strError is empty only when the file opened and parsed cleanly, m_elements
// holds every start-element name in document order, and m_strTitle holds the text of the last
// title seen.
struct CSvgRead {
    QString m_strError;
    QString m_strTitle;
    QStringList m_elements;
    QStringList m_texts;
};

// Walks the file with QXmlStreamReader and records each start element; for title and text,
// readElementText consumes the element's content through its end tag.
CSvgRead ReadSvg(const QString& path) {
    QFile file(path);
    CSvgRead read;
    if (!file.open(QIODevice::ReadOnly)) {
        read.m_strError = "cannot open";
        return read;
    }
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        const QString name = xml.name().toString();
        read.m_elements << name;
        if (name == "title") read.m_strTitle = xml.readElementText();
        else if (name == "text") read.m_texts << xml.readElementText();
    }
    // A parse error stops the loop early, so any raw character XML forbids or any unbalanced
    // markup written by the generator shows up here.
    if (xml.hasError()) read.m_strError = xml.errorString();
    return read;
}
}  // namespace

// Each name gets a new subsystem in the same document, with one indoor unit carrying the name, and
// two SVG files are written for it: the diagram picture and a recorded drawing. Both are then read
// back and checked.
TEST(HostileNames, SvgStaysWellFormedWithTheNameAsItsTitle) {
    CAppContext context(VELISK_PROGRAM_DIR);
    CVeliskDoc doc(&context);
    CBitmapLibrary bitmaps(VELISK_PROGRAM_DIR, "English");
    CDiagramPainter painter(doc, bitmaps);
    QTemporaryDir dir;
    int n = 0;
    for (const CHostileName& hostile : HostileNames()) {
        SCOPED_TRACE(hostile.m_szWhat);
        // The expected title is the name after ReplaceControlCharacters with an empty replacement.
        const QString shown = QString::fromStdString(ReplaceControlCharacters(hostile.m_strName, ""));
        CSubAirConditionSystem* sub = doc.GetSystemList()->CreateSubsystem(hostile.m_strName);
        // Relies on CreateSubsystem giving the root at least one child node.
        CDeviceNode* unit = sub->m_pRoot->m_childList[0].get();
        unit->MakeIDU("", 0);
        unit->RenameNode(hostile.m_strName + "\v\xEF\xBF\xBF");  // characters XML 1.0 cannot hold
        // ++n pairs picture1.svg with drawing1.svg, and so on for each name.
        const std::string picture = dir.filePath(QString("picture%1.svg").arg(++n)).toStdString();
        std::string error;
        ASSERT_TRUE(WriteDiagramPicture(painter, *sub->m_pRoot, EPictureFormat::Svg, picture, error)) << error;

        std::string drawingPath = dir.filePath(QString("drawing%1.svg").arg(n)).toStdString();
        // The callback writes whatever drawing the recorder hands it to drawingPath as SVG; it
        // shares error with the picture write.
        CDrawingRecorder recorder([&](const CRecordedDrawing& drawing) {
            EXPECT_TRUE(CCadPreviewWriter().Write(drawing, CBlockLibrary(), EDrawingFormat::Svg, drawingPath, error)) << error;
        });
        recorder.BeginDrawing(hostile.m_strName);
        recorder.Text(hostile.m_strName + "\v", 0, 0, 4, 0);
        recorder.Line(0, 0, 100, 50);
        recorder.EndDrawing();

        // No script element and exactly one title element, so the "</title><script>" name could
        // not close the title and open new elements.
        for (const std::string& path : {picture, drawingPath}) {
            const CSvgRead read = ReadSvg(QString::fromStdString(path));
            EXPECT_TRUE(read.m_strError.isEmpty()) << path << ": " << read.m_strError.toStdString();
            EXPECT_EQ(read.m_strTitle, shown) << path;
            EXPECT_FALSE(read.m_elements.contains("script")) << path;
            EXPECT_EQ(read.m_elements.count("title"), 1) << path;
        }
    }
}
