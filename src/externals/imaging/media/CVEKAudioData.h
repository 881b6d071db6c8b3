/*
 * Owns one block of sample bytes with its time stamp and duration. GetBuffer gives null until
 * AllocateBuffer has succeeded with a size above 0; a later successful call replaces the block, so
 * pointers fetched earlier must not be used.
 */
#pragma once

// A buffer of audio samples with a time stamp and a duration (see externals/activexctrls/VEKMediaCore3.h).

#include "externals/activexctrls/VEKMediaCore3.h"

#include <vector>

class CVEKAudioData : public IVEKAudioData {
 public:
  static std::shared_ptr<CVEKAudioData> Create() { return std::make_shared<CVEKAudioData>(); }

  double GetTimeStamp() const override { return m_timeStamp; }
  void SetTimeStamp(double timeStamp) override { m_timeStamp = timeStamp; }
  double GetDuration() const override { return m_duration; }
  void SetDuration(double duration) override { m_duration = duration; }

  qint64 GetBufferSize() const override { return qint64(m_buffer.size()); }
  // Tested explicitly because data() of an empty vector need not be null.
  uchar* GetBuffer() override { return m_buffer.empty() ? nullptr : m_buffer.data(); }
  const uchar* GetBuffer() const override { return m_buffer.empty() ? nullptr : m_buffer.data(); }
  bool AllocateBuffer(qint64 size) override;

 private:
  double m_timeStamp = 0.0;
  double m_duration = 0.0;
  std::vector<uchar> m_buffer;
};
