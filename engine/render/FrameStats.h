#pragma once
#include <string>

namespace qv::render {

// The frame-time readout's numbers: frames per second and milliseconds per frame, with the simulation
// (the engine's frame) and the drawing (the 3D pass, the UI and the swap) apart, averaged over the
// frames of the last half second so that they can be read.
class FrameStats {
  public:
    static constexpr double kWindow = 0.5;

    // One frame: its whole duration (from the previous one's end), the simulation's and the drawing's,
    // in seconds.
    void AddFrame(double frameSeconds, double simulationSeconds, double drawingSeconds);
    double FramesPerSecond() const { return _fps; }
    double FrameMs() const { return _frameMs; }
    double SimulationMs() const { return _simulationMs; }
    double DrawingMs() const { return _drawingMs; }
    // "60 fps  16.7 ms a frame  (simulation 1.2 ms, drawing 8.4 ms)"; empty before the first average.
    std::string Text() const;

  private:
    double _sumFrame = 0, _sumSimulation = 0, _sumDrawing = 0;
    int _frames = 0;
    double _fps = 0, _frameMs = 0, _simulationMs = 0, _drawingMs = 0;
    bool _ready = false;
};

}  // namespace qv::render
