#pragma once
#include <QByteArray>
#include <QString>
#include <string>
#include <string_view>

// The single-byte code page of the datafiles (Windows-1252). The five bytes the code page leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the control characters of the same number, so every byte survives a
// read and a write unchanged.
QString DecodeCp1252(std::string_view bytes);
// DecodeCp1252 of a single byte, without taking memory.
QString DecodeCp1252Char(char byte);
// Characters the code page cannot hold are written as "?".
void AppendCp1252(std::string& out, const QString& text);
QByteArray EncodeCp1252(const QString& text);
