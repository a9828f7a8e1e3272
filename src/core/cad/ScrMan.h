#pragma once
// Writes the CAD command script: one text line per drawing command, "\n" line ends, in the output
// code page. The CAD program builds the drawings itself when it is started with the script.
#include <string>
#include <vector>

#include "cad/DrawingSink.h"
#include "output/OutputFile.h"

class CShellService;

// Whether a configured CAD program may be started. On Windows it must name "acad.exe" (case
// matters) and be an executable; elsewhere any existing executable file will do.
bool CadProgramPathPasses(const std::string& path);
bool CadProgramPathPasses(const std::string& path, bool bRequireAcadName);

// The script backend of the drawing calls.
class CScrMan : public CDrawingSink {
public:
    explicit CScrMan(std::string codeSet = "");
    ~CScrMan() override;

    // The script is written next to the path and takes its place only when Close succeeds, so a
    // failed run leaves no half script behind.
    bool Open(const std::string& path);
    bool Close();
    bool IsOpen() const { return m_file.IsOpen(); }
    const std::string& ScriptPath() const { return m_strPath; }
    // Starts the CAD program detached with "-b <script>".
    void Launch(const std::string& cadProgramPath, CShellService& shell) const;

    void WriteRaw(const std::string& text);
    void BeginDrawing(const std::string& name) override;
    void EndDrawing() override {}
    void ZoomAll() override;
    void Line(double x1, double y1, double x2, double y2) override;
    void DashedLine(double x1, double y1, double x2, double y2) override;
    void DashedLineWithText(const std::string& text, double x1, double y1, double x2, double y2,
                            double height) override;
    void InsertBlock(const std::string& blockPath, double x, double y, double xScale, double yScale, double rotation,
                     const std::vector<std::string>& values) override;
    void InsertBlockUnit(const std::string& blockPath, double x, double y, double rotation,
                         const std::vector<std::string>& values) override;
    void Text(const std::string& text, double x, double y, double height, double rotation) override;
    void FitTextChinese(const std::string& text, double x, double y, double height, double rotation,
                        double maxLength) override;
    void FitTextLatin(const std::string& text, double x, double y, double height, double rotation,
                      double maxLength) override;
    void ObjectSnapOff() override;
    void Limits(double x1, double y1, double x2, double y2) override;
    void Rectangle(double x1, double y1, double x2, double y2) override;
    void MakeLayer(const std::string& name) override;
    void SetLayer(const std::string& name) override;
    void Color(int color) override;
    void LinetypeScale(double scale) override;
    void Linetype(const std::string& name) override;

    // Text angle in degrees along a line: 90 for a vertical line.
    static double LabelAngle(double x1, double y1, double x2, double y2);

private:
    void FitText(const std::string& styleLine, const std::string& text, double x, double y, double height,
                 double rotation, double maxLength);

    std::string m_strPath;
    std::string m_strTempPath;
    COutputTextFile m_file;
};
