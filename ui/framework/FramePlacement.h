#pragma once
// The placement of a project window's frame, written when its view goes
// away: section "Position" of the application profile, key the frame's
// window title, value "show,minX,minY,maxX,maxY,left,top,right,bottom".

class CFrameWnd;

// Nothing without a frame window or when its placement cannot be had.
void WriteFramePlacement(CFrameWnd* frame);
