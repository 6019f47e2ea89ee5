package android.opengl;

import android.content.Context;
import android.view.View;
import java.util.ArrayDeque;
import java.util.concurrent.Callable;
import java.util.concurrent.FutureTask;
import javax.microedition.khronos.egl.EGLConfig;
import javax.microedition.khronos.opengles.GL10;

// A surface view with a GL thread of its own, as on a device: the thread makes the context current
// (the test's EGL pbuffer), tells the renderer the surface was created and its size, runs the
// queued events, and draws a frame each time the test asks for one (the display's vsync here).
public class GLSurfaceView extends View {
    public interface Renderer {
        void onSurfaceCreated(GL10 gl, EGLConfig config);
        void onSurfaceChanged(GL10 gl, int width, int height);
        void onDrawFrame(GL10 gl);
    }

    // The test's context: made current on the GL thread for a surface of this size.
    public interface ContextMaker {
        boolean makeCurrent(int width, int height);
    }
    public static ContextMaker testContextMaker;
    public static int testWidth = 1024, testHeight = 768;

    private final ArrayDeque<Runnable> work = new ArrayDeque<>();
    private Renderer renderer;
    private Thread glThread;
    private boolean paused = false;
    public int clientVersion = 0;
    public boolean preserveContext = false;
    public volatile boolean contextReady = false;

    public GLSurfaceView(Context context) { super(context); }

    public void setEGLContextClientVersion(int version) { clientVersion = version; }
    public void setEGLConfigChooser(int r, int g, int b, int a, int depth, int stencil) {}
    public void setPreserveEGLContextOnPause(boolean on) { preserveContext = on; }

    public void setRenderer(Renderer r) {
        renderer = r;
        glThread = new Thread(this::loop, "GLThread");
        glThread.setDaemon(true);
        glThread.start();
        onGlThread(() -> {
            contextReady = clientVersion == 2 && testContextMaker != null && testContextMaker.makeCurrent(testWidth, testHeight);
            surface();
            return null;
        });
    }

    private void surface() {
        renderer.onSurfaceCreated(null, null);
        renderer.onSurfaceChanged(null, testWidth, testHeight);
    }

    public void queueEvent(Runnable r) {
        synchronized (work) {
            work.add(r);
            work.notifyAll();
        }
    }

    public void onPause() { synchronized (work) { paused = true; } }
    public void onResume() { synchronized (work) { paused = false; } }

    // The test's vsync: n frames drawn (each after the events queued before it); false while paused.
    public boolean testDrawFrames(int n) {
        synchronized (work) { if (paused) return false; }
        for (int i = 0; i < n; i++) onGlThread(() -> { renderer.onDrawFrame(null); return null; });
        return true;
    }

    // The surface lost and made again (the context kept, as setPreserveEGLContextOnPause allows).
    public void testRecreateSurface() { onGlThread(() -> { surface(); return null; }); }

    // Runs `c` on the GL thread after the events queued so far and waits for its result.
    public <T> T onGlThread(Callable<T> c) {
        FutureTask<T> task = new FutureTask<>(c);
        queueEvent(task);
        try {
            return task.get();
        } catch (Exception e) {
            throw new RuntimeException(e);
        }
    }

    private void loop() {
        for (;;) {
            Runnable r;
            synchronized (work) {
                while (work.isEmpty()) {
                    try {
                        work.wait();
                    } catch (InterruptedException e) {
                        return;
                    }
                }
                r = work.poll();
            }
            r.run();
        }
    }
}
