#pragma once

// The forms a previewed report can be written in.
enum class PreviewExportKind { Pdf, Png, Jpeg, Tiff, Bmp, Csv, Excel, Html, Ods, Odt, Text };
