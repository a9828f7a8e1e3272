#pragma once
// Texts of the project as pictures show them. A name may hold characters no picture shows and that
// XML cannot hold (a project file from elsewhere is not checked like typed names); the SVG
// generator would write them into the file as they are.
#include <QString>

#include <string>

// The text without control characters.
QString ShownText(const std::string& utf8);
// The same, escaped for the SVG generator's title: Qt writes the title into the file unescaped, so
// a name holding markup would add elements to the picture.
QString SvgTitle(const std::string& utf8);
