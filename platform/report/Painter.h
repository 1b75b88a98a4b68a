// Draws the pages of a laid-out report on a paint device at the device's resolution, with the fonts
// of the layout: a PDF through QPdfWriter, the preview's widgets, the printer.
#pragma once

class QPainter;
class QPaintDevice;
class QPagedPaintDevice;

namespace report {

class TReportDocument;

// Draws page `index` (0-based) with `painter` at `dpiX` x `dpiY` device pixels per inch (the device's own
// resolution, or a zoomed one in a preview).
void PaintPage(const TReportDocument& document, int index, QPainter& painter, double dpiX, double dpiY);
// Draws page `index` on `device`.
void PaintPage(const TReportDocument& document, int index, QPaintDevice& device);
// Draws every page on a paged device (a PDF writer, a printer), one device page per report page. The
// device's page size is set by the caller.
void PaintDocument(const TReportDocument& document, QPagedPaintDevice& device);

}  // namespace report
