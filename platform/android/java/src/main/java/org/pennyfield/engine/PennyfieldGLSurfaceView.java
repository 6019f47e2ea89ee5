package org.pennyfield.engine;

import android.content.Context;
import android.opengl.GLSurfaceView;
import android.view.MotionEvent;

// The game's surface: a GLES2 context (RGBA8888, no depth buffer, kept over a pause where the
// device can), the renderer on its GL thread, and every pointer of every touch handed to the game.
public class PennyfieldGLSurfaceView extends GLSurfaceView {
    private static volatile boolean multiTouchWanted = false;

    public PennyfieldGLSurfaceView(Context context, PennyfieldRenderer renderer) {
        super(context);
        setEGLContextClientVersion(2);
        setEGLConfigChooser(8, 8, 8, 8, 0, 0);
        setPreserveEGLContextOnPause(true);
        setRenderer(renderer);
    }

    @Override public boolean onTouchEvent(MotionEvent e) {
        int i = e.getActionIndex();
        switch (e.getActionMasked()) {
            case MotionEvent.ACTION_DOWN:
            case MotionEvent.ACTION_POINTER_DOWN:
                PennyfieldRenderer.nativeTouchesBegin(e.getPointerId(i), e.getX(i), e.getY(i));
                return true;
            case MotionEvent.ACTION_UP:
            case MotionEvent.ACTION_POINTER_UP:
                PennyfieldRenderer.nativeTouchesEnd(e.getPointerId(i), e.getX(i), e.getY(i));
                return true;
            case MotionEvent.ACTION_MOVE:
            case MotionEvent.ACTION_CANCEL: {
                int n = e.getPointerCount();
                int[] ids = new int[n];
                float[] xs = new float[n], ys = new float[n];
                for (int p = 0; p < n; p++) {
                    ids[p] = e.getPointerId(p);
                    xs[p] = e.getX(p);
                    ys[p] = e.getY(p);
                }
                if (e.getActionMasked() == MotionEvent.ACTION_MOVE) PennyfieldRenderer.nativeTouchesMove(ids, xs, ys);
                else PennyfieldRenderer.nativeTouchesCancel(ids, xs, ys);
                return true;
            }
            default:
                return false;
        }
    }

    // The dress-up screen wants several fingers at once. Every pointer is delivered anyway; the
    // wish is kept for a host that limits touches elsewhere.
    public static void multitouchon() { multiTouchWanted = true; }
    public static void multitouchoff() { multiTouchWanted = false; }
    public static boolean multiTouchWanted() { return multiTouchWanted; }
}
