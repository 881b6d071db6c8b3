#include "itemviews/layouts/OxbItemBatch.h"

#include "platform/PendingReleases.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

constexpr std::size_t kAlign = alignof(std::max_align_t);
// About a hundred photo items: few heap calls per folder, and a kept item holds back little memory.
constexpr std::size_t kBlockBytes = 16 * 1024;
constexpr std::size_t kLargestCarved = 1024;

// While a batch carves from a block, its count holds a bias no frees can use up; the pieces carved are counted on
// the side and settled with the bias in one step when the batch lets go.
constexpr long kCarvingBias = 1L << 40;

struct Block {
  std::atomic<long> users{kCarvingBias};
};

// In front of every piece: the block it came from, null for a piece of its own.
struct alignas(kAlign) PieceHeader {
  Block* block;
};

constexpr std::size_t kBlockHeaderBytes = (sizeof(Block) + kAlign - 1) / kAlign * kAlign;

std::size_t Rounded(std::size_t size) { return (size + kAlign - 1) / kAlign * kAlign; }

std::atomic<long> g_liveBlocks{0};

struct Carving {
  int depth = 0;
  Block* block = nullptr;
  std::size_t used = 0;
  long carved = 0;
};
thread_local Carving t_carving;

void FreeBlock(Block* block) {
  block->~Block();
  std::free(block);
  g_liveBlocks.fetch_sub(1, std::memory_order_relaxed);
}

void Release(Block* block, long count) noexcept {
  if (block->users.fetch_sub(count, std::memory_order_acq_rel) == count) FreeBlock(block);
}

// A folder's items freed in a row are taken off their block's count in one step.
thread_local PendingReleases<Block, long, &Block::users, FreeBlock> t_pending;

void LetGoOfBlock(Carving& carving) noexcept {
  if (!carving.block) return;
  // Frees still pending on this block would otherwise wait for the next settling once the bias is gone.
  if (t_pending.Holding() == carving.block) t_pending.Settle();
  Release(carving.block, kCarvingBias - carving.carved);
  carving.block = nullptr;
}

void* OwnPiece(std::size_t size) {
  void* raw = std::malloc(sizeof(PieceHeader) + size);
  if (!raw) throw std::bad_alloc();
  return new (raw) PieceHeader{nullptr} + 1;
}

}  // namespace

OxbItemBatch::OxbItemBatch() { ++t_carving.depth; }

OxbItemBatch::~OxbItemBatch() {
  if (--t_carving.depth == 0) LetGoOfBlock(t_carving);
}

void* OxbItemBatch::Allocate(std::size_t size) {
  if constexpr (!Carves()) return OwnPiece(size);
  Carving& carving = t_carving;
  if (carving.depth == 0 || size > kLargestCarved) return OwnPiece(size);
  const std::size_t piece = sizeof(PieceHeader) + Rounded(size);
  if (!carving.block || carving.used + piece > kBlockBytes) {
    LetGoOfBlock(carving);
    void* raw = std::malloc(kBlockBytes);
    if (!raw) throw std::bad_alloc();
    carving.block = new (raw) Block;
    carving.used = kBlockHeaderBytes;
    carving.carved = 0;
    g_liveBlocks.fetch_add(1, std::memory_order_relaxed);
  }
  auto* header = reinterpret_cast<PieceHeader*>(reinterpret_cast<char*>(carving.block) + carving.used);
  carving.used += piece;
  ++carving.carved;
  return new (header) PieceHeader{carving.block} + 1;
}

void OxbItemBatch::Free(void* memory) noexcept {
  if (!memory) return;
  PieceHeader* header = static_cast<PieceHeader*>(memory) - 1;
  if (Block* block = header->block) {
    t_pending.Add(block);
    return;
  }
  std::free(header);
}

long OxbItemBatch::LiveBlocks() {
  t_pending.Settle();
  return g_liveBlocks.load(std::memory_order_relaxed);
}
