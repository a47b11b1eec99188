/* A window whose pointer is the Pencil cursor of my-cursors.tals. Build it with
 *     cc sdl-cursor.c -o sdl-cursor $(pkg-config --cflags --libs sdl2)
 */
#include <SDL.h>
#include <stdio.h>

#include "my-cursors.tals.h"

/* SDL shows a black image pixel even where the mask is clear, so the image is masked first. */
static SDL_Cursor* cursor_from_block(const unsigned char block[68])
{
    Uint8 image[32];
    for (int i = 0; i < 32; i++)
        image[i] = block[4 + i] & block[36 + i];
    /* width, height, then the hot spot's x (column) and y (row) */
    return SDL_CreateCursor(image, block + 36, 16, 16, block[3], block[2]);
}

int main(int argc, char* argv[])
{
    (void)argc;
    (void)argv;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        fprintf(stderr, "cannot start SDL: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window =
        SDL_CreateWindow("Pencil", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 320, 240, 0);
    SDL_Cursor* cursor = window != NULL ? cursor_from_block(Pencil) : NULL;
    if (cursor == NULL) {
        fprintf(stderr, "cannot make the window or the cursor: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SDL_SetCursor(cursor); /* the pointer is the pencil over the window from now on */

    SDL_Event event;
    while (SDL_WaitEvent(&event) && event.type != SDL_QUIT) {
    }
    SDL_FreeCursor(cursor);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
