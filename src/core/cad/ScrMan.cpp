/*
 * Writes a command script for a CAD program. Open creates a temporary file beside the target and
 * writes fixed opening commands. The drawing methods then append command lines in call order, each
 * text answer first made single-line. Close writes the final UNDO line and renames the temporary
 * file onto the target; the destructor deletes a script that was never closed. Launch starts the
 * program with "-b" and the target path, so it assumes Close has succeeded. CadProgramPathPasses
 * checks a program path before that.
 */
#include "cad/ScrMan.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "base/Format.h"
#include "base/ReplaceFile.h"
#include "base/ShellService.h"
#include "base/TextUtil.h"
#include "cad/DrawingFiles.h"

namespace {
// A text the CAD program reads as the answer to a text prompt: that answer ends at the line end, so
// a line break (or any other control character) inside would hand the rest of the text to the
// command line as commands.
std::string AnswerText(const std::string& text) { return ReplaceControlCharacters(text, " "); }

// An answer that stands on a line of its own (a block attribute value): the CAD program skips a
// script line that starts with ';' as a comment, which would shift every later answer by one.
std::string AnswerLine(const std::string& text) {
    std::string line = AnswerText(text);
    if (!line.empty() && line[0] == ';') line.insert(0, 1, ' ');
    return line;
}

// A name the command line reads up to the next blank (layers, line types): blanks become '_'.
std::string AnswerWord(const std::string& text) {
    std::string word = AnswerText(text);
    // AnswerText has already turned control characters into blanks, so tabs and line breaks also
    // end up as '_'.
    std::replace(word.begin(), word.end(), ' ', '_');
    return word;
}

// The error_code overload makes a failed lookup return false instead of throwing; access then
// checks execute permission for the process.
bool IsExecutableFile(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec) && ::access(path.c_str(), X_OK) == 0;
}
}  // namespace

bool CadProgramPathPasses(const std::string& path, bool bRequireAcadName) {
    // A plain case-sensitive substring test: "acad.exe" may appear anywhere in the path.
    if (bRequireAcadName && path.find("acad.exe") == std::string::npos) return false;
    return IsExecutableFile(path);
}

bool CadProgramPathPasses(const std::string& path) {
#ifdef _WIN32
    // On Windows the program name is required; elsewhere only an executable file is checked.
    return CadProgramPathPasses(path, true);
#else
    return CadProgramPathPasses(path, false);
#endif
}

CScrMan::CScrMan(std::string codeSet) : m_file(std::move(codeSet)) {}

CScrMan::~CScrMan() {
    // Never completed: the half script goes, whatever stood at the path stays.
    if (m_file.IsOpen()) {
        m_file.Close();
        ::unlink(m_strTempPath.c_str());
    }
}

// The target path is kept for Close's rename. If the temporary file can't be made or created, any
// file already made is removed and nothing is written.
bool CScrMan::Open(const std::string& path) {
    m_strPath = path;
    m_strTempPath = CreateTempFileBeside(path);
    if (m_strTempPath.empty() || !m_file.Create(m_strTempPath)) {
        if (!m_strTempPath.empty()) ::unlink(m_strTempPath.c_str());
        return false;
    }
    WriteRaw("UNDO C N\n");
    WriteRaw("_LINE 0,0 1,1 \n");
    WriteRaw("_erase _all \n");
    return true;
}

bool CScrMan::Close() {
    if (!m_file.IsOpen()) return false;
    WriteRaw("UNDO A\n");
    // The target is replaced only after the script is fully written and closed. If closing or
    // renaming fails, the temporary file is removed and whatever stood at the target stays. Once
    // the file is closed, a second Close returns false.
    const bool bWritten = m_file.Close();
    if (!bWritten || ::rename(m_strTempPath.c_str(), m_strPath.c_str()) != 0) {
        ::unlink(m_strTempPath.c_str());
        return false;
    }
    return true;
}

void CScrMan::BeginDrawing(const std::string&) {
    // Starts a new drawing from the acad.dwt template; the commands that follow go into that
    // drawing.
    WriteRaw("_new\n");
    WriteRaw("acad.dwt\n");
}

void CScrMan::ZoomAll() { WriteRaw("_ZOOM _A\n"); }

void CScrMan::Launch(const std::string& cadProgramPath, CShellService& shell) const {
    // Uses m_strPath, the final path, which holds the script only after a successful Close.
    shell.StartDetached(cadProgramPath, {"-b", m_strPath});
}

void CScrMan::WriteRaw(const std::string& text) {
    m_file.Write(text);
}

void CScrMan::Line(double x1, double y1, double x2, double y2) {
    WriteRaw(StrFormat("_LINE %f,%f %f,%f \n", x1, y1, x2, y2));
}

void CScrMan::DashedLine(double x1, double y1, double x2, double y2) {
    Linetype("DASHED");
    Line(x1, y1, x2, y2);
    Linetype("CONTINUOUS");
}

double CScrMan::LabelAngle(double x1, double y1, double x2, double y2) {
    // A vertical line gives 90. Otherwise atan keeps the angle between -90 and 90, so labels never
    // read upside down, e.g. (0,0) to (10,10) gives 45.
    if (std::fabs(x1 - x2) < 1e-6) return 90.0;
    return std::atan((y2 - y1) / (x2 - x1)) * 180.0 / M_PI;
}

void CScrMan::DashedLineWithText(const std::string& text, double x1, double y1, double x2, double y2,
                                 double height) {
    Linetype("DASHED");
    // The label is centred at the line's midpoint, shifted 1 unit left, and tilted to the line's
    // angle.
    WriteRaw(StrFormat("_LINE %f,%f %f,%f \n", x1, y1, x2, y2) +
             StrFormat("_text j c %.3f,%.3f %.3f %.3f ", (x1 + x2) / 2 - 1, (y1 + y2) / 2, height,
                       LabelAngle(x1, y1, x2, y2)) +
             AnswerText(text) + "\n");
    Linetype("CONTINUOUS");
}

void CScrMan::InsertBlock(const std::string& blockPath, double x, double y, double xScale, double yScale,
                          double rotation, const std::vector<std::string>& values) {
    // Nothing is written when the file is closed or the block file is missing, not even the
    // attribute values, so later lines are not read as answers.
    if (!m_file.IsOpen()) return;
    std::error_code ec;
    if (!std::filesystem::exists(blockPath, ec)) return;
    WriteRaw("_INSERT \"" + AnswerText(blockPath) + StrFormat("\" %f,%f %f %f %f\n", x, y, xScale, yScale, rotation));
    // Each value answers one attribute prompt on its own line, in the order given.
    for (const auto& value : values) WriteRaw(AnswerLine(value) + "\n");
}

void CScrMan::InsertBlockUnit(const std::string& blockPath, double x, double y, double rotation,
                              const std::vector<std::string>& values) {
    if (!m_file.IsOpen()) return;
    std::error_code ec;
    if (!std::filesystem::exists(blockPath, ec)) return;
    // Same as InsertBlock, but at scale 1 and with three decimals for every number.
    WriteRaw("_INSERT \"" + AnswerText(blockPath) + StrFormat("\" %.3f,%.3f %.3f %.3f %.3f\n", x, y, 1.0, 1.0, rotation));
    for (const auto& value : values) WriteRaw(AnswerLine(value) + "\n");
}

void CScrMan::Text(const std::string& text, double x, double y, double height, double rotation) {
    WriteRaw(StrFormat("_text %.3f,%.3f %.3f %.3f ", x, y, height, rotation) + AnswerText(text) + "\n");
}

void CScrMan::FitText(const std::string& styleLine, const std::string& text, double x, double y, double height,
                      double rotation, double maxLength) {
    // Converts degrees to radians, then places the fit end point dLength along the text direction
    // from x,y.
    const double dAngle = rotation / 360.0 * 2 * 3.1415926;
    const double dLength = FittedTextLength(text, height, maxLength);
    WriteRaw(styleLine + StrFormat("_TEXT _J _F %.3f,%.3f %.3f,%.3f %.3f ", x, y, x + dLength * std::cos(dAngle),
                                   y + dLength * std::sin(dAngle), height) +
             AnswerText(text) + "\n");
}

void CScrMan::FitTextChinese(const std::string& text, double x, double y, double height, double rotation,
                             double maxLength) {
    // styleLine is written before the TEXT command, so the style is set for this text.
    FitText(StrFormat("_STYLE quor simfang.ttf 0 %.3f 0 n n\n", 0.6), text, x, y, height, rotation, maxLength);
}

void CScrMan::FitTextLatin(const std::string& text, double x, double y, double height, double rotation,
                           double maxLength) {
    FitText(StrFormat("_STYLE romans romans.shx 0 %.3f 0 n n n\n", 0.6), text, x, y, height, rotation, maxLength);
}

void CScrMan::ObjectSnapOff() { WriteRaw(StrFormat("Osmode %d\n", 0)); }

void CScrMan::Limits(double x1, double y1, double x2, double y2) {
    WriteRaw(StrFormat("_limits %f,%f %f,%f\n", x1, y1, x2, y2));
}

void CScrMan::Rectangle(double x1, double y1, double x2, double y2) {
    WriteRaw(StrFormat("_rectang %f,%f %f,%f\n", x1, y1, x2, y2));
}

// AnswerWord keeps a blank inside the name from ending the answer early.
void CScrMan::MakeLayer(const std::string& name) { WriteRaw("_layer _m " + AnswerWord(name) + " \n"); }

void CScrMan::SetLayer(const std::string& name) { WriteRaw("_layer _s " + AnswerWord(name) + " \n"); }

void CScrMan::Color(int color) { WriteRaw(StrFormat("_COLOR %d\n", color)); }

void CScrMan::LinetypeScale(double scale) { WriteRaw(StrFormat("_ltscale %.3f\n", scale)); }

void CScrMan::Linetype(const std::string& name) { WriteRaw("_LINETYPE _S " + AnswerWord(name) + " \n"); }
