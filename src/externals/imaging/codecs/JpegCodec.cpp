#include "externals/imaging/codecs/JpegCodec.h"

#include "externals/imaging/codecs/ColorProfile.h"
#include "externals/imaging/pixels/BufferPool.h"
#include "externals/imaging/pixels/PixelThreadPool.h"
#include "externals/imaging/pixels/Resample.h"
#include "externals/imaging/pixels/SrgbLinear.h"
#include "externals/imaging/pixels/StripShrinker.h"

#include <QPainter>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <cstring>
#include <vector>

// clang-format off
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

namespace vek {
namespace {

// Progressive files can be built with thousands of tiny scans that each cost a full pass over the coefficients:
// a hostile file would keep a thread busy for minutes. Real encoders write about ten.
constexpr int kMaxScans = 500;
// Every scan is a pass over the 8 x 8 blocks of its components, and the file's bytes pay for those passes. Huffman
// coding takes at least a bit a block, but arithmetic coding may take none: a flat picture of 64 megapixels is 125
// bytes, and a file of 600 bytes claiming 15000 x 15000 pixels in a few scans kept a thread decoding for seconds.
// Photos pay a byte or more for every few passes, a smooth sky with a trace of noise one for 26: beyond a small
// allowance (a flat picture of a few megapixels) a file may cost this many block passes for each of its bytes.
constexpr qint64 kBlockPassesPerByte = 256;
constexpr qint64 kFreeBlockPasses = qint64(1) << 18;
// libjpeg's own working memory (the coefficient buffer of progressive files); above it the decode fails.
constexpr long kMaxLibraryMemory = 1536L << 20;
constexpr int kStripRows = 32;

struct ErrorManager {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
  bool truncated = false;
};

// Counts the block passes of the scans read so far.
struct ProgressMonitor {
  jpeg_progress_mgr pub{};
  qint64 allowedBlockPasses = 0;
  qint64 blockPasses = 0;
  int countedScan = 0;
};

qint64 AllowedBlockPasses(qint64 fileBytes) { return std::max(kFreeBlockPasses, kBlockPassesPerByte * fileBytes); }

qint64 BlocksOfFrame(const jpeg_decompress_struct& info) {
  qint64 blocks = 0;
  for (int i = 0; i < info.num_components; ++i)
    blocks += qint64(info.comp_info[i].width_in_blocks) * qint64(info.comp_info[i].height_in_blocks);
  return blocks;
}

qint64 BlocksOfScan(const jpeg_decompress_struct& info) {
  qint64 blocks = 0;
  for (int i = 0; i < info.comps_in_scan; ++i)
    blocks += qint64(info.cur_comp_info[i]->width_in_blocks) * qint64(info.cur_comp_info[i]->height_in_blocks);
  return blocks;
}

[[noreturn]] void OnErrorExit(j_common_ptr cinfo) {
  auto* error = reinterpret_cast<ErrorManager*>(cinfo->err);
  std::longjmp(error->jump, 1);
}

void OnEmitMessage(j_common_ptr cinfo, int level) {
  if (level >= 0) return;
  // A file that ends early would otherwise be padded with grey and look like a successful decode.
  if (cinfo->err->msg_code == JWRN_JPEG_EOF) {
    auto* error = reinterpret_cast<ErrorManager*>(cinfo->err);
    error->truncated = true;
    std::longjmp(error->jump, 1);
  }
  cinfo->err->num_warnings++;
}

void OnOutputMessage(j_common_ptr) {}

// Called before every row of blocks the library reads: a scan over the allowance stops before its data is decoded.
void OnProgress(j_common_ptr cinfo) {
  if (!cinfo->is_decompressor) return;
  const auto* decompress = reinterpret_cast<j_decompress_ptr>(cinfo);
  if (decompress->input_scan_number > kMaxScans) OnErrorExit(cinfo);
  auto* monitor = reinterpret_cast<ProgressMonitor*>(cinfo->progress);
  if (decompress->input_scan_number == monitor->countedScan) return;
  monitor->countedScan = decompress->input_scan_number;
  monitor->blockPasses += BlocksOfScan(*decompress);
  if (monitor->blockPasses > monitor->allowedBlockPasses) OnErrorExit(cinfo);
}

void InstallErrorManager(ErrorManager& error) {
  jpeg_std_error(&error.pub);
  error.pub.error_exit = OnErrorExit;
  error.pub.emit_message = OnEmitMessage;
  error.pub.output_message = OnOutputMessage;
}

const unsigned short kStandardLuminanceTable[64] = {
    16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,  14, 13, 16, 24,  40,  57,
    69, 56, 14, 17, 22,  29,  51,  87,  80, 62, 18, 22, 37,  56,  68,  109, 103, 77, 24, 35, 55,  64,
    81, 104, 113, 92, 49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};

const unsigned short kStandardChrominanceTable[64] = {
    17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99, 24, 26, 56, 99, 99, 99,
    99, 99, 47, 66, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
    99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99};

// Each 8 x 8 block of every component costs at least one bit of Huffman-coded scan data (its DC difference; a
// baseline block needs a second one for its end-of-block). A frame header that claims more blocks than the file
// has bits belongs to a file that lies about its size: decoding it would fill gigabytes with padding.
// Arithmetic coding has no such floor; those files are held to the block passes their bytes pay for, of which the
// frame takes one at least.
bool ScanDataCanFit(const jpeg_decompress_struct& info, qint64 fileBytes) {
  const qint64 blocks = BlocksOfFrame(info);
  if (blocks > AllowedBlockPasses(fileBytes)) return false;
  return info.arith_code || PixelDataFits(blocks, fileBytes, 8);
}

// Receives decoded scanlines strip by strip.
class ScanlineSink {
 public:
  virtual ~ScanlineSink() = default;
  virtual JSAMPROW* Rows(int y0, int count) = 0;
  virtual void Filled(int y0, int count) = 0;
};

}  // namespace

struct JpegDecoder::Context {
  jpeg_decompress_struct cinfo{};
  ErrorManager error;
  ProgressMonitor progress;
  bool created = false;
  bool headerRead = false;
  bool cancelled = false;
  const std::atomic<bool>* cancel = nullptr;
  const QByteArray data;  // shares the caller's bytes

  explicit Context(const QByteArray& bytes) : data(bytes) {}
  ~Context() {
    if (created) jpeg_destroy_decompress(&cinfo);
  }
};

namespace {

// The functions that call setjmp keep no C++ objects of their own: a longjmp must not skip destructors.
bool GuardedReadHeader(JpegDecoder::Context* c) {
  if (setjmp(c->error.jump)) return false;
  jpeg_create_decompress(&c->cinfo);
  c->created = true;
  c->cinfo.mem->max_memory_to_use = kMaxLibraryMemory;
  c->cinfo.progress = &c->progress.pub;
  jpeg_mem_src(&c->cinfo, reinterpret_cast<const unsigned char*>(c->data.constData()),
               static_cast<unsigned long>(c->data.size()));
  jpeg_save_markers(&c->cinfo, JPEG_APP0 + 1, 0xFFFF);
  jpeg_save_markers(&c->cinfo, JPEG_APP0 + 2, 0xFFFF);
  jpeg_save_markers(&c->cinfo, JPEG_COM, 0xFFFF);
  if (jpeg_read_header(&c->cinfo, TRUE) != JPEG_HEADER_OK) return false;
  c->headerRead = true;
  return true;
}

bool GuardedReadIcc(JpegDecoder::Context* c, JOCTET** icc, unsigned int* length) {
  if (setjmp(c->error.jump)) return false;
  return jpeg_read_icc_profile(&c->cinfo, icc, length);
}

bool GuardedCalcOutput(JpegDecoder::Context* c) {
  if (setjmp(c->error.jump)) return false;
  jpeg_calc_output_dimensions(&c->cinfo);
  return true;
}

bool GuardedRun(JpegDecoder::Context* c, ScanlineSink* sink) {
  if (setjmp(c->error.jump)) return false;
  jpeg_start_decompress(&c->cinfo);
  while (c->cinfo.output_scanline < c->cinfo.output_height) {
    if (c->cancel && c->cancel->load(std::memory_order_relaxed)) {
      c->cancelled = true;
      return false;
    }
    const int y0 = int(c->cinfo.output_scanline);
    const int count = std::min(kStripRows, int(c->cinfo.output_height) - y0);
    JSAMPROW* rows = sink->Rows(y0, count);
    int got = 0;
    while (got < count) {
      const int read = int(jpeg_read_scanlines(&c->cinfo, rows + got, JDIMENSION(count - got)));
      if (read <= 0) return false;
      got += read;
    }
    sink->Filled(y0, got);
  }
  jpeg_finish_decompress(&c->cinfo);
  return true;
}

using RowConverter = std::function<void(const unsigned char* src, float* dst)>;

// Converts strips to linear floats on the pixel pool while the decoder reads the next ones. A ring of strip
// buffers keeps the bytes in cache between decode and conversion.
class LinearSink : public ScanlineSink {
 public:
  // `display`, when given, also receives the decoded bytes as Format_RGB32 rows (RGB or grey decodes only), and
  // `shrinker` those rows of it as they are done. An empty `out` takes no linear rows (display pixels only).
  LinearSink(cv::Mat& out, int width, int components, RowConverter convert, QImage* display = nullptr,
             StripShrinker* shrinker = nullptr)
      : m_out(out), m_convert(std::move(convert)), m_display(display), m_shrinker(shrinker), m_width(width),
        m_components(components), m_slots(2 * PixelThreadPool::Instance().Concurrency()) {
    m_rowBytes = std::size_t(width) * std::size_t(components);
    m_ring = BufferPool::Instance().Allocate(m_slots * kStripRows, int(m_rowBytes), CV_8UC1);
    m_rows.resize(kStripRows);
    for (int i = 0; i < m_slots; ++i) m_groups.push_back(std::make_unique<TaskGroup>());
    // A ring fresh from the system would be paged in by the decoding thread, a fault at a time on the critical
    // path: the pool touches the slots after the first one beforehand (Rows waits for a slot's group).
    if (!m_ring.empty())
      for (int slot = 1; slot < m_slots; ++slot)
        m_groups[std::size_t(slot)]->Run([this, slot] { TouchPages(m_ring.ptr<unsigned char>(slot * kStripRows)); });
  }
  ~LinearSink() override { Finish(); }

  bool IsValid() const { return !m_ring.empty(); }

  JSAMPROW* Rows(int y0, int count) override {
    const int slot = (y0 / kStripRows) % m_slots;
    m_groups[std::size_t(slot)]->Wait();
    for (int i = 0; i < count; ++i) m_rows[std::size_t(i)] = m_ring.ptr<unsigned char>(slot * kStripRows + i);
    return m_rows.data();
  }

  void Filled(int y0, int count) override {
    const int slot = (y0 / kStripRows) % m_slots;
    m_groups[std::size_t(slot)]->Run([this, slot, y0, count] {
      for (int i = 0; i < count; ++i) {
        const unsigned char* bytes = m_ring.ptr<unsigned char>(slot * kStripRows + i);
        if (!m_out.empty()) m_convert(bytes, m_out.ptr<float>(y0 + i));
        if (m_display) CopyDisplayRow(bytes, reinterpret_cast<QRgb*>(m_display->scanLine(y0 + i)));
      }
      if (m_shrinker) m_shrinker->RowsArrived(*m_display, y0, count);
    });
  }

  bool Finish() {
    bool ok = true;
    for (auto& group : m_groups) ok = group->Wait() && ok;
    return ok;
  }

 private:
  void TouchPages(unsigned char* slot) const {
    const std::size_t bytes = std::size_t(kStripRows) * m_ring.step[0];
    for (std::size_t offset = 0; offset < bytes; offset += 4096) static_cast<volatile unsigned char*>(slot)[offset] = 0;
  }

  void CopyDisplayRow(const unsigned char* bytes, QRgb* to) const {
    if (m_components == 1)
      for (int x = 0; x < m_width; ++x) to[x] = qRgb(bytes[x], bytes[x], bytes[x]);
    else
      for (int x = 0; x < m_width; ++x) to[x] = qRgb(bytes[3 * x], bytes[3 * x + 1], bytes[3 * x + 2]);
  }

  cv::Mat& m_out;
  RowConverter m_convert;
  QImage* m_display;
  StripShrinker* m_shrinker;
  int m_width;
  int m_components;
  int m_slots;
  std::size_t m_rowBytes = 0;
  cv::Mat m_ring;
  std::vector<JSAMPROW> m_rows;
  std::vector<std::unique_ptr<TaskGroup>> m_groups;  // after m_ring: destroyed (and waited for) first
};

// Writes straight into the rows of a QImage.
class ImageSink : public ScanlineSink {
 public:
  explicit ImageSink(QImage& out) : m_out(out), m_rows(kStripRows) {}
  JSAMPROW* Rows(int y0, int count) override {
    for (int i = 0; i < count; ++i) m_rows[std::size_t(i)] = m_out.scanLine(y0 + i);
    return m_rows.data();
  }
  void Filled(int, int) override {}

 private:
  QImage& m_out;
  std::vector<JSAMPROW> m_rows;
};

// CMYK has no libjpeg conversion: decode into a strip, convert each strip into the RGB rows of the image.
class CmykImageSink : public ScanlineSink {
 public:
  CmykImageSink(QImage& out, bool inverted, std::shared_ptr<const ColorProfile> profile)
      : m_out(out), m_inverted(inverted), m_profile(std::move(profile)), m_rows(kStripRows) {
    m_strip.resize(std::size_t(kStripRows) * std::size_t(out.width()) * 4);
  }
  JSAMPROW* Rows(int, int count) override {
    for (int i = 0; i < count; ++i) m_rows[std::size_t(i)] = RowOf(i);
    return m_rows.data();
  }
  void Filled(int y0, int count) override {
    for (int i = 0; i < count; ++i) {
      if (m_profile) {
        m_profile->Convert(RowOf(i), m_out.scanLine(y0 + i), m_out.width());
      } else {
        NaiveCmykRowToRgb8(RowOf(i), m_out.width(), m_inverted, m_out.scanLine(y0 + i));
      }
    }
  }

 private:
  unsigned char* RowOf(int i) { return m_strip.data() + std::size_t(i) * std::size_t(m_out.width()) * 4; }
  QImage& m_out;
  bool m_inverted;
  std::shared_ptr<const ColorProfile> m_profile;
  std::vector<unsigned char> m_strip;
  std::vector<JSAMPROW> m_rows;
};

}  // namespace

JpegDecoder::JpegDecoder(const QByteArray& data) : m_context(std::make_unique<Context>(data)) {
  InstallErrorManager(m_context->error);
  m_context->cinfo.err = &m_context->error.pub;
  m_context->progress.pub.progress_monitor = OnProgress;
  m_context->progress.allowedBlockPasses = AllowedBlockPasses(data.size());
}

JpegDecoder::~JpegDecoder() = default;

bool JpegDecoder::ReadHeader() {
  Context* c = m_context.get();
  if (c->headerRead) return true;
  if (c->data.size() < 4 || !GuardedReadHeader(c)) {
    m_status = c->error.truncated ? DecodeStatus::Corrupt
               : c->data.startsWith("\xFF\xD8") ? DecodeStatus::Corrupt
                                                : DecodeStatus::Unsupported;
    return false;
  }
  const jpeg_decompress_struct& info = c->cinfo;
  m_header.size = QSize(int(info.image_width), int(info.image_height));
  if (!DimensionsAllowed(info.image_width, info.image_height)) {
    m_status = DecodeStatus::TooLarge;
    return false;
  }
  if (!ScanDataCanFit(info, c->data.size())) {
    m_status = DecodeStatus::Corrupt;
    return false;
  }
  m_header.components = info.num_components;
  m_header.cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
  // Read as Adobe writes CMYK, with inverted inks, whether or not the file carries Adobe's marker: prepress software
  // that leaves the marker out writes the inks inverted all the same, and the common viewers read every CMYK JPEG
  // so. Read as plain inks, such a file showed as its own negative.
  m_header.adobeInverted = m_header.cmyk;
  m_header.progressive = info.progressive_mode;
  if (info.quant_tbl_ptrs[0]) {
    // The chroma table is the one the second component uses (grey files have none).
    const int chromaSlot = info.num_components >= 3 ? info.comp_info[1].quant_tbl_no : -1;
    const JQUANT_TBL* chroma =
        chromaSlot > 0 && chromaSlot < NUM_QUANT_TBLS ? info.quant_tbl_ptrs[chromaSlot] : nullptr;
    m_header.quality = EstimateJpegQuality(info.quant_tbl_ptrs[0]->quantval, chroma ? chroma->quantval : nullptr);
  }
  m_header.chroma444 = info.num_components >= 3;
  for (int i = 1; i < info.num_components; ++i) {
    if (info.comp_info[i].h_samp_factor != info.comp_info[0].h_samp_factor ||
        info.comp_info[i].v_samp_factor != info.comp_info[0].v_samp_factor)
      m_header.chroma444 = false;
  }
  if (info.saw_JFIF_marker && info.X_density > 0 && info.Y_density > 0 && info.density_unit != 0) {
    const double perInch = info.density_unit == 2 ? 2.54 : 1.0;
    m_header.dpiX = info.X_density * perInch;
    m_header.dpiY = info.Y_density * perInch;
  }
  JOCTET* icc = nullptr;
  unsigned int iccLength = 0;
  if (GuardedReadIcc(c, &icc, &iccLength) && icc && iccLength > 0)
    m_header.iccProfile = QByteArray(reinterpret_cast<const char*>(icc), int(iccLength));
  std::free(icc);
  for (jpeg_saved_marker_ptr marker = info.marker_list; marker; marker = marker->next) {
    const auto* bytes = reinterpret_cast<const char*>(marker->data);
    if (marker->marker == JPEG_APP0 + 1 && m_header.exif.isEmpty() && marker->data_length > 6 &&
        std::memcmp(bytes, "Exif\0\0", 6) == 0) {
      m_header.exif = QByteArray(bytes, int(marker->data_length));
    } else if (marker->marker == JPEG_COM && m_header.comment.isEmpty()) {
      m_header.comment = QString::fromUtf8(bytes, int(marker->data_length)).trimmed();
    }
  }
  return true;
}

void JpegDecoder::SetScaleDenominator(int denominator) {
  m_scaleEighths = denominator >= 8 ? 1 : denominator >= 4 ? 2 : denominator >= 2 ? 4 : 8;
}

void JpegDecoder::SetScaleForMinimumSide(int side) {
  // Every eighth is a scale the decoder does in the DCT itself: the nearer the result to the view's size, the
  // less there is to convert, keep and draw.
  const int longSide = std::max(m_header.size.width(), m_header.size.height());
  m_scaleEighths = 8;
  if (side <= 0) return;
  for (int eighths = 1; eighths < 8; ++eighths)
    if ((longSide * eighths + 7) / 8 >= side) {
      m_scaleEighths = eighths;
      return;
    }
}

void JpegDecoder::SetCancelFlag(const std::atomic<bool>* cancel) { m_context->cancel = cancel; }

QSize JpegDecoder::OutputSize() const {
  // As the decoder rounds its output size: up.
  const auto scaled = [this](int v) { return (v * m_scaleEighths + 7) / 8; };
  return QSize(scaled(m_header.size.width()), scaled(m_header.size.height()));
}

DecodeStatus JpegDecoder::DecodeToLinear(WorkingImage& out, const JpegDisplayPixels& display) {
  if (display.bytes) *display.bytes = QImage();
  if (display.fitted) *display.fitted = QImage();
  Context* c = m_context.get();
  if (!ReadHeader()) return m_status;
  jpeg_decompress_struct& info = c->cinfo;
  info.scale_num = unsigned(m_scaleEighths);
  info.scale_denom = 8;
  const bool gray = m_header.components == 1;
  info.out_color_space = m_header.cmyk ? JCS_CMYK : gray ? JCS_GRAYSCALE : JCS_RGB;
  if (!GuardedCalcOutput(c)) return m_status = DecodeStatus::Corrupt;

  const int width = int(info.output_width);
  const PixelLayout layout = m_header.cmyk ? (m_header.adobeInverted ? PixelLayout::CmykInverted8 : PixelLayout::Cmyk8)
                             : gray        ? PixelLayout::Gray8
                                           : PixelLayout::Rgb8;
  const auto profile = ColorProfile::ToLinear(m_header.iccProfile, layout);
  RowConverter convert;
  if (profile) {
    convert = [profile, width](const unsigned char* src, float* dst) { profile->Convert(src, dst, width); };
  } else if (m_header.cmyk) {
    const bool inverted = m_header.adobeInverted;
    convert = [width, inverted](const unsigned char* src, float* dst) {
      std::vector<unsigned char> rgb(std::size_t(width) * 3);
      NaiveCmykRowToRgb8(src, width, inverted, rgb.data());
      Srgb8RowToLinear(rgb.data(), width, 3, false, dst);
    };
  } else if (gray) {
    convert = [width](const unsigned char* src, float* dst) { Gray8RowToLinear(src, width, dst); };
  } else {
    convert = [width](const unsigned char* src, float* dst) { Srgb8RowToLinear(src, width, 3, false, dst); };
  }

  const int height = int(info.output_height);
  // Without a profile the linear pixels are the plain decoding of these bytes: kept, they are that picture's
  // display pixels at no cost.
  QImage bytes;
  if (display.bytes && !profile && !m_header.cmyk)
    bytes = BufferPool::Instance().AllocateImage(width, height, QImage::Format_RGB32);
  WorkingImage image;
  if (display.linearToo || bytes.isNull()) {
    image = WorkingImage::Allocate(width, height);
    if (image.IsEmpty()) return m_status = DecodeStatus::OutOfMemory;
  }
  std::unique_ptr<StripShrinker> shrinker;
  const cv::Size fit = FittedSize({width, height}, {display.fitLimit.width(), display.fitLimit.height()});
  if (display.fitted && !bytes.isNull() && !display.fitLimit.isEmpty() && fit != cv::Size(width, height)) {
    QImage target = BufferPool::Instance().AllocateImage(fit.width, fit.height, QImage::Format_RGB32);
    if (!target.isNull()) shrinker = std::make_unique<StripShrinker>(QSize(width, height), std::move(target));
  }
  LinearSink sink(image.rgb, width, info.output_components, convert, bytes.isNull() ? nullptr : &bytes,
                  shrinker.get());
  if (!sink.IsValid()) return m_status = DecodeStatus::OutOfMemory;
  const bool ran = GuardedRun(c, &sink);
  sink.Finish();
  if (!ran) return m_status = c->cancelled ? DecodeStatus::Cancelled : DecodeStatus::Corrupt;
  out = image;
  if (display.bytes) *display.bytes = bytes;
  if (shrinker) *display.fitted = shrinker->Result();
  return m_status = DecodeStatus::Ok;
}

DecodeStatus JpegDecoder::DecodeToImage(QImage& out) {
  Context* c = m_context.get();
  if (!ReadHeader()) return m_status;
  jpeg_decompress_struct& info = c->cinfo;
  info.scale_num = unsigned(m_scaleEighths);
  info.scale_denom = 8;
  info.out_color_space = m_header.cmyk ? JCS_CMYK : JCS_EXT_BGRX;
  if (!GuardedCalcOutput(c)) return m_status = DecodeStatus::Corrupt;

  QImage image = BufferPool::Instance().AllocateImage(int(info.output_width), int(info.output_height),
                                                     m_header.cmyk ? QImage::Format_RGB888 : QImage::Format_RGB32);
  if (image.isNull()) return m_status = DecodeStatus::OutOfMemory;
  bool ran;
  if (m_header.cmyk) {
    const auto layout = m_header.adobeInverted ? PixelLayout::CmykInverted8 : PixelLayout::Cmyk8;
    CmykImageSink sink(image, m_header.adobeInverted, ColorProfile::ToSrgb(m_header.iccProfile, layout));
    ran = GuardedRun(c, &sink);
  } else {
    ImageSink sink(image);
    ran = GuardedRun(c, &sink);
  }
  if (!ran) return m_status = c->cancelled ? DecodeStatus::Cancelled : DecodeStatus::Corrupt;
  if (!m_header.cmyk) {
    const PixelLayout layout = m_header.components >= 3 ? PixelLayout::Bgra8 : PixelLayout::GrayInBgra8;
    if (const auto profile = ColorProfile::ToSrgb(m_header.iccProfile, layout)) {
      ParallelFor(0, image.height(), 32, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) profile->Convert(image.scanLine(y), image.scanLine(y), image.width());
      });
    }
  }
  out = image;
  return m_status = DecodeStatus::Ok;
}

namespace {

// How far `table` is from `standard` scaled as the IJG encoder scales it for `scale` percent: squared differences
// of logarithms, so that every entry counts by its ratio and the coarse entries do not outweigh the fine ones. The
// best fit over both tables is then the geometric mean of the scales their entries imply: camera tables that are
// finer than the standard in luma and coarser in chroma land between the two.
double TableDistance(const unsigned short* table, const unsigned short* standard, long scale) {
  double distance = 0.0;
  for (int i = 0; i < 64; ++i) {
    const long expected = std::clamp((standard[i] * scale + 50) / 100, 1L, 255L);
    const double ratio = std::log(double(std::max<unsigned short>(table[i], 1)) / double(expected));
    distance += ratio * ratio;
  }
  return distance;
}

}  // namespace

int EstimateJpegQuality(const unsigned short* luminanceTable, const unsigned short* chrominanceTable) {
  int bestQuality = 0;
  double bestDistance = 0.0;
  for (int quality = 1; quality <= 100; ++quality) {
    const long scale = quality < 50 ? 5000 / quality : 200 - 2 * quality;
    double distance = TableDistance(luminanceTable, kStandardLuminanceTable, scale);
    if (chrominanceTable) distance += TableDistance(chrominanceTable, kStandardChrominanceTable, scale);
    // Strictly better only: of equally close qualities the lowest wins, so a save never claims more than the source.
    if (bestQuality == 0 || distance < bestDistance - 1e-9) {
      bestDistance = distance;
      bestQuality = quality;
    }
  }
  return bestQuality;
}

namespace {

struct EncodeContext {
  jpeg_compress_struct cinfo{};
  ErrorManager error;
  bool created = false;
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  ~EncodeContext() {
    if (created) jpeg_destroy_compress(&cinfo);
    std::free(buffer);
  }
};

bool GuardedEncode(EncodeContext* c, QSize size, bool grey, const JpegRowSource* source,
                   const JpegEncodeOptions* options) {
  if (setjmp(c->error.jump)) return false;
  jpeg_create_compress(&c->cinfo);
  c->created = true;
  jpeg_mem_dest(&c->cinfo, &c->buffer, &c->size);
  c->cinfo.image_width = JDIMENSION(size.width());
  c->cinfo.image_height = JDIMENSION(size.height());
  if (grey) {
    c->cinfo.in_color_space = JCS_GRAYSCALE;
    c->cinfo.input_components = 1;
  } else {
    c->cinfo.in_color_space = JCS_EXT_BGRX;
    c->cinfo.input_components = 4;
  }
  jpeg_set_defaults(&c->cinfo);
  jpeg_set_quality(&c->cinfo, std::clamp(options->quality, 1, 100), TRUE);
  if (options->chroma444 && c->cinfo.num_components >= 3) {
    c->cinfo.comp_info[0].h_samp_factor = 1;
    c->cinfo.comp_info[0].v_samp_factor = 1;
  }
  if (options->dpiX > 0.0 && options->dpiY > 0.0) {
    // The resolution decides the size a scan or a photo prints at; without a unit every program guesses its own.
    c->cinfo.density_unit = 1;
    c->cinfo.X_density = UINT16(std::clamp(std::lround(options->dpiX), 1L, 65535L));
    c->cinfo.Y_density = UINT16(std::clamp(std::lround(options->dpiY), 1L, 65535L));
  }
  c->cinfo.optimize_coding = TRUE;
  if (options->progressive) jpeg_simple_progression(&c->cinfo);
  jpeg_start_compress(&c->cinfo, TRUE);
  const unsigned char* rows[kStripRows];
  while (c->cinfo.next_scanline < c->cinfo.image_height) {
    const int y0 = int(c->cinfo.next_scanline);
    const int count = std::min(kStripRows, size.height() - y0);
    if (!(*source)(y0, count, rows)) return false;
    jpeg_write_scanlines(&c->cinfo, const_cast<JSAMPARRAY>(rows), JDIMENSION(count));
  }
  jpeg_finish_compress(&c->cinfo);
  return true;
}

QImage PrepareForJpeg(const QImage& image) {
  if (image.format() == QImage::Format_Grayscale8 || image.format() == QImage::Format_RGB32) return image;
  if (image.hasAlphaChannel()) {
    QImage flat(image.size(), QImage::Format_RGB32);
    if (flat.isNull()) return {};
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, image);
    return flat;
  }
  if (image.format() == QImage::Format_Grayscale16) return image.convertToFormat(QImage::Format_Grayscale8);
  return image.convertToFormat(QImage::Format_RGB32);
}

}  // namespace

bool EncodeJpeg(const QImage& input, const JpegEncodeOptions& options, QByteArray& out) {
  if (input.isNull()) return false;
  const QImage image = PrepareForJpeg(input);
  if (image.isNull()) return false;
  const JpegRowSource rows = [&image](int y0, int count, const unsigned char** to) {
    for (int i = 0; i < count; ++i) to[i] = image.constScanLine(y0 + i);
    return true;
  };
  return EncodeJpegRows(image.size(), image.format() == QImage::Format_Grayscale8, rows, options, out);
}

bool EncodeJpegRows(QSize size, bool grey, const JpegRowSource& rows, const JpegEncodeOptions& options,
                    QByteArray& out) {
  if (size.isEmpty()) return false;
  EncodeContext context;
  InstallErrorManager(context.error);
  context.cinfo.err = &context.error.pub;
  if (!GuardedEncode(&context, size, grey, &rows, &options)) return false;
  out = QByteArray(reinterpret_cast<const char*>(context.buffer), int(context.size));
  return !out.isEmpty();
}

}  // namespace vek
