#pragma once
// How the process hands memory back to the system. The game's big blocks (decoded pictures, the
// textures a software GL keeps, sound chunks) come and go with the screens; by default the C library
// raises its threshold for separate mappings after the first big block is freed, so later ones land
// in the heap, where the holes they leave keep the process large long after the screen that made
// them has gone.
namespace engine {

// Blocks of at least `bytes` get their own mapping (returned to the system when freed), and the
// threshold stays where it is. Call once, early, before the first picture is decoded.
void keepLargeBlocksSeparate(unsigned long bytes = 128ul * 1024);

// Gives the free pages of the heap back to the system (after a screen's pictures were released).
void returnFreePages();

}  // namespace engine
