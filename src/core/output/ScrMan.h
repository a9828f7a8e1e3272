#pragma once
// Writes the CAD command script: one text line per drawing command, "\n" line ends, in the output
// code page. The CAD program builds the drawings itself when it is started with the script.
#include <string>
#include <vector>

#include "output/OutputFile.h"

class CShellService;

// Whether a configured CAD program may be started. On Windows it must name "acad.exe" (case
// matters) and be an executable; elsewhere any existing executable file will do.
bool CadProgramPathPasses(const std::string& path);
bool CadProgramPathPasses(const std::string& path, bool bRequireAcadName);

class CScrMan {
public:
    explicit CScrMan(std::string codeSet = "");

    bool Open(const std::string& path);
    void Close();
    bool IsOpen() const { return m_file.IsOpen(); }
    const std::string& ScriptPath() const { return m_strPath; }
    // Starts the CAD program detached with "-b <script>".
    void Launch(const std::string& cadProgramPath, CShellService& shell) const;

    void WriteRaw(const std::string& text);
    void Line(double x1, double y1, double x2, double y2);
    void DashedLine(double x1, double y1, double x2, double y2);
    void DashedLineWithText(const std::string& text, double x1, double y1, double x2, double y2, double height);
    void InsertBlock(const std::string& blockPath, double x, double y, double xScale, double yScale,
                     double rotation, const std::vector<std::string>& values);
    void InsertBlockUnit(const std::string& blockPath, double x, double y, double rotation,
                         const std::vector<std::string>& values);
    void Text(const std::string& text, double x, double y, double height, double rotation);
    void FitTextChinese(const std::string& text, double x, double y, double height, double rotation, double maxLength);
    void FitTextLatin(const std::string& text, double x, double y, double height, double rotation, double maxLength);
    void ObjectSnapOff();
    void Limits(double x1, double y1, double x2, double y2);
    void Rectangle(double x1, double y1, double x2, double y2);
    void MakeLayer(const std::string& name);
    void SetLayer(const std::string& name);
    void Color(int color);
    void LinetypeScale(double scale);
    void Linetype(const std::string& name);

    // Text angle in degrees along a line: 90 for a vertical line.
    static double LabelAngle(double x1, double y1, double x2, double y2);

private:
    void FitText(const std::string& styleLine, const std::string& text, double x, double y, double height,
                 double rotation, double maxLength);

    std::string m_strPath;
    COutputTextFile m_file;
};
